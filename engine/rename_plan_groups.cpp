// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's groups of files associated: their order, their ranks, how one is judged, its
// members' new names.
#include "engine/rename_plan.h"

#include <QHash>
#include <algorithm>

namespace kalvimbra {

bool CasseIgnoreeDans(LectureFichiers& systeme, const CheminNatif& dossier,
                      const std::vector<NomNatif>& fichiers) {
    // Two of the names that differ by case alone are two names of the folder: its file system
    // tells them apart, whatever the probe says (two hard links named so look like one file).
    QHash<QByteArray, const QByteArray*> plies;
    plies.reserve(qsizetype(fichiers.size()));
    for (const NomNatif& nom : fichiers) {
        const QByteArray plie = nom.octets.toLower();
        const auto deja = plies.constFind(plie);
        if (deja == plies.cend())
            plies.insert(plie, &nom.octets);
        else if (**deja != nom.octets)
            return false;
    }
    const auto lettre = [](char octet) {
        return (octet >= 'a' && octet <= 'z') || (octet >= 'A' && octet <= 'Z');
    };
    for (const NomNatif& nom : fichiers) {
        if (std::any_of(nom.octets.begin(), nom.octets.end(), lettre))
            return systeme.casseIgnoree(dossier, nom);
    }
    return false;
}

void RegroupeFaits(FaitsPlan& faits, LectureFichiers& systeme) {
    // Where no file can have a companion, the file system need not be asked how it counts case.
    if (!faits.ok() || !GroupesPossibles(faits.fichiers, faits.nomsDuDossier))
        return;
    std::vector<bool> presents;
    presents.reserve(faits.faits.size());
    for (const FaitsListe& fait : faits.faits)
        presents.push_back(fait.lus.existe);
    const bool casseIgnoree = CasseIgnoreeDans(systeme, faits.dossier, faits.fichiers);
    std::vector<GroupeFichiers> groupes = RegroupeFichiers(
        faits.fichiers, presents, faits.nomsDuDossier,
        [&](const NomNatif& nom) { return systeme.estFichierOrdinaire(faits.dossier, nom); },
        casseIgnoree);
    // A group takes the place of its main file in the order of numbering.
    std::vector<qsizetype> place(faits.fichiers.size(), 0);
    for (std::size_t rang = 0; rang < faits.ordre.size(); ++rang)
        place[std::size_t(faits.ordre[rang])] = qsizetype(rang);
    std::stable_sort(groupes.begin(), groupes.end(),
                     [&place](const GroupeFichiers& a, const GroupeFichiers& b) {
                         return place[std::size_t(a.membres.front().position)] <
                                place[std::size_t(b.membres.front().position)];
                     });
    // Every file on its own: the plan is the one made without groups.
    if (std::all_of(groupes.begin(), groupes.end(),
                    [](const GroupeFichiers& groupe) { return groupe.membres.size() == 1; }))
        return;
    faits.groupes = std::move(groupes);
}

ContexteNommage ContexteDuPlan(const ContexteNommage& contexte, const FaitsPlan& faits) {
    ContexteNommage nommage = contexte;
    if (!faits.groupes.empty())
        nommage.nombreFichiersListe = static_cast<int>(faits.groupes.size());
    return nommage;
}

std::vector<qint32> RangsDesFichiers(const FaitsPlan& faits) {
    std::vector<qint32> rangs(faits.fichiers.size(), 0);
    if (faits.groupes.empty()) {
        for (std::size_t rang = 0; rang < faits.ordre.size(); ++rang)
            rangs[std::size_t(faits.ordre[rang])] = qint32(rang);
        return rangs;
    }
    for (std::size_t rang = 0; rang < faits.groupes.size(); ++rang) {
        for (const MembreGroupe& membre : faits.groupes[rang].membres) {
            if (membre.position >= 0)
                rangs[std::size_t(membre.position)] = qint32(rang);
        }
    }
    return rangs;
}

void EtatNoms::jugeGroupe(std::span<EntreePlan> groupe, const AvecDoublon& avecDoublon,
                          bool nouveauFait) {
    EntreePlan& principal = groupe.front();
    jugePrincipal(principal, avecDoublon, groupe, nouveauFait);
    if (groupe.size() == 1)
        return;
    for (EntreePlan& compagnon : groupe.subspan(1)) {
        compagnon.genere = principal.genere;
        compagnon.nouvelleBase = principal.nouvelleBase;
        compagnon.nouveau = {};
        compagnon.message.clear();
        compagnon.tropLong = false;
        compagnon.arrete = false;
        compagnon.issue = IssueFichier::NonTraite;
        compagnon.ligne.clear();
    }
    if (principal.arrete)
        return;
    // A photo without a shot date that keeps its name keeps its companions' too, by choice.
    if (principal.issue == IssueFichier::GardeSansDate) {
        for (EntreePlan& compagnon : groupe.subspan(1)) {
            compagnon.issue = IssueFichier::GardeSansDate;
            compagnon.ligne = compagnon.ancien.texte() +
                              QStringLiteral(" garde son nom : fichier associé à ") +
                              principal.ancien.texte() + QStringLiteral(", qui garde le sien.");
        }
        return;
    }
    if (principal.issue != IssueFichier::Renomme &&
        principal.issue != IssueFichier::DejaSelonModele) {
        for (EntreePlan& compagnon : groupe.subspan(1)) {
            compagnon.issue = IssueFichier::Refuse;
            compagnon.ligne =
                LigneMembreBloque(compagnon.ancien, principal.ancien, principal.issue, false);
        }
        return;
    }
    // Each member judged against the names the members before it leave, then the folder's
    // names as they were.
    const std::vector<NomNatif> noms = NomsDuGroupe(principal.base(extension_), groupe, extension_);
    std::vector<const EntreePlan*> renommes;
    const EntreePlan* bloquant = nullptr;
    for (std::size_t k = 0; k < groupe.size(); ++k) {
        EntreePlan& membre = groupe[k];
        if (k > 0) {
            membre.nouveau = noms[k];
            jugeCompagnon(membre);
        }
        if (membre.issue == IssueFichier::Renomme) {
            renomme(membre.ancien, membre.nouveau);
            renommes.push_back(&membre);
        } else if (membre.issue != IssueFichier::DejaSelonModele && !bloquant) {
            bloquant = &membre;
        }
    }
    for (auto membre = renommes.rbegin(); membre != renommes.rend(); ++membre)
        renomme((*membre)->nouveau, (*membre)->ancien);
    if (!bloquant)
        return;
    for (EntreePlan& membre : groupe) {
        if (membre.issue == IssueFichier::Renomme) {
            membre.issue = IssueFichier::Refuse;
            membre.ligne =
                LigneMembreBloque(membre.ancien, bloquant->ancien, bloquant->issue, false);
        }
    }
}

std::vector<NomNatif> NomsDuGroupe(const QString& base, std::span<const EntreePlan> groupe,
                                   CasseExtension extension) {
    std::vector<NomNatif> noms;
    noms.reserve(groupe.size());
    for (const EntreePlan& membre : groupe) {
        if (membre.prolonge >= 0 && std::size_t(membre.prolonge) < noms.size()) {
            // NAME.EXT.xmp: its own last extension, as it is, after NAME.EXT's new name (the
            // member's name may differ from NAME.EXT by case where the file system ignores it).
            const QByteArray& ancien = membre.ancien.octets;
            noms.push_back({noms[std::size_t(membre.prolonge)].octets +
                            ancien.sliced(std::max<qsizetype>(ancien.lastIndexOf('.'), 0))});
        } else {
            noms.push_back(
                NomNatif::depuisTexte(NomAvecExtension(base, membre.ancien.texte(), extension)));
        }
    }
    return noms;
}

QString LigneExisteDeja(const EntreePlan& entree, CasseExtension extension) {
    return (entree.membre == 0 ? entree.base(extension) : entree.nouveau.texte()) +
           QStringLiteral(" existe déjà !");
}

QString LigneMembreBloque(const NomNatif& ancien, const NomNatif& bloquant,
                          IssueFichier issueBloquant, bool remis) {
    return ancien.texte() +
           (remis ? QStringLiteral(" a repris son nom : fichier associé à ")
                  : QStringLiteral(" n'a pas pu être renommé : fichier associé à ")) +
           bloquant.texte() +
           (issueBloquant == IssueFichier::NonTrouve ? QStringLiteral(", qui est introuvable")
                                                     : QStringLiteral(", qui garde son nom"));
}

std::span<EntreePlan> GroupeA(std::vector<EntreePlan>& entrees, std::size_t debut) {
    std::size_t fin = debut + 1;
    while (fin < entrees.size() && entrees[fin].membre > 0)
        ++fin;
    return {entrees.data() + debut, fin - debut};
}

} // namespace kalvimbra
