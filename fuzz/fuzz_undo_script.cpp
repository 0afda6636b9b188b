// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the undo command's reading of "Annuler renommage.sh" and its restore, on a
// folder held in memory.
//
// Input: one byte of flags, then the script's bytes. Flag 0x01 puts the program's own header in
// front, so that short inputs reach the registrations; the other bits choose which old names
// are taken and which new names are empty placeholders.
//
// What must hold for any input: no crash; a script that the reader refuses changes nothing; a
// dry run changes nothing; a real run renames only registered pairs (new name back to old name),
// removes as an empty placeholder only a registered reservation that was empty, removes no
// other file than the undo files, and never loses the content of a file.

#include "engine/undo_restore.h"
#include "engine/undo_script.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace {

using namespace kalvimbra;

[[noreturn]] void Echec(const char* raison) {
    std::fprintf(stderr, "fuzz_undo_script: %s\n", raison);
    std::abort();
}

// A folder in memory that records every change.
class DossierEnMemoire final : public SystemeFichiers {
public:
    std::map<QByteArray, QByteArray> fichiers;
    std::vector<std::pair<QByteArray, QByteArray>> renommes;
    std::vector<QByteArray> videsRetires;
    std::vector<QByteArray> retires;

    bool existe(const CheminNatif&, const NomNatif& nom) override {
        return fichiers.contains(nom.octets);
    }
    Resultat renommeSansEcraser(const CheminNatif&, const NomNatif& ancien, const NomNatif& nouveau,
                                const AvantReservation& = {}) override {
        const auto source = fichiers.find(ancien.octets);
        if (source == fichiers.end())
            return {ENOENT, QStringLiteral("fichier introuvable")};
        if (fichiers.contains(nouveau.octets))
            return {EEXIST, QStringLiteral("le nom est déjà pris")};
        QByteArray contenu = std::move(source->second);
        fichiers.erase(source);
        fichiers[nouveau.octets] = std::move(contenu);
        renommes.emplace_back(ancien.octets, nouveau.octets);
        return {};
    }
    DatesFichier dates(const CheminNatif&, const NomNatif&) override { return {}; }
    QByteArray litDebut(const CheminNatif&, const NomNatif&, qsizetype) override { return {}; }
    std::unique_ptr<SourceOctets> ouvre(const CheminNatif&, const NomNatif&) override {
        return nullptr;
    }
    std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif&, const NomNatif&, bool,
                                                   Resultat& erreur) override {
        erreur = {EROFS, QStringLiteral("lecture seule")};
        return nullptr;
    }
    std::unique_ptr<FichierTenu> tiensFichier(const CheminNatif&, const NomNatif&, bool,
                                              Resultat& erreur) override {
        erreur = {EROFS, QStringLiteral("lecture seule")};
        return nullptr;
    }
    qsizetype longueurMaximaleNom(const CheminNatif&) override { return 0; }
    std::vector<NomNatif> nomsDuDossier(const CheminNatif&, Resultat&) override { return {}; }
    QByteArray litFichierEntier(const CheminNatif&, const NomNatif& nom, qsizetype limite,
                                Resultat& erreur) override {
        const auto fichier = fichiers.find(nom.octets);
        if (fichier == fichiers.end()) {
            erreur = {ENOENT, QStringLiteral("fichier introuvable")};
            return {};
        }
        if (fichier->second.size() > limite) {
            erreur = {EFBIG, QStringLiteral("fichier trop grand")};
            return {};
        }
        erreur = {};
        return fichier->second;
    }
    Resultat supprimeFichierVide(const CheminNatif&, const NomNatif& nom) override {
        const auto fichier = fichiers.find(nom.octets);
        if (fichier == fichiers.end())
            return {ENOENT, QStringLiteral("fichier introuvable")};
        if (!fichier->second.isEmpty())
            return {ENOTEMPTY, QStringLiteral("non vide")};
        fichiers.erase(fichier);
        videsRetires.push_back(nom.octets);
        return {};
    }
    Resultat supprimeFichier(const CheminNatif&, const NomNatif& nom) override {
        if (fichiers.erase(nom.octets) == 0)
            return {ENOENT, QStringLiteral("fichier introuvable")};
        retires.push_back(nom.octets);
        return {};
    }
};

// The folder a run could have left: each registered new name holds a file (a placeholder for
// some reservations), and some old names are taken again; the script and the batch file beside.
void Prepare(DossierEnMemoire& dossier, const EnregistrementsAnnulation& lus, uint8_t drapeaux,
             const QByteArray& script) {
    int rang = 0;
    for (const RenommageEnregistre& r : lus.renommages) {
        ++rang;
        dossier.fichiers[r.nouveau.octets] = "photo " + r.ancien.octets;
        if ((drapeaux >> (1 + rang % 7)) & 1)
            dossier.fichiers[r.ancien.octets] = "intrus " + r.ancien.octets;
    }
    for (const RenommageEnregistre& r : lus.reservations) {
        ++rang;
        if ((drapeaux >> (1 + rang % 7)) & 1)
            dossier.fichiers[r.nouveau.octets] = QByteArray();
    }
    dossier.fichiers[NomAnnulationSh] = script;
    dossier.fichiers[NomAnnulationBat] = "bat";
}

std::multiset<QByteArray> Contenus(const DossierEnMemoire& dossier) {
    std::multiset<QByteArray> contenus;
    for (const auto& [nom, contenu] : dossier.fichiers) {
        if (nom != NomAnnulationSh && nom != NomAnnulationBat && !contenu.isEmpty())
            contenus.insert(contenu);
    }
    return contenus;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    if (taille == 0)
        return 0;
    const uint8_t drapeaux = donnees[0];
    QByteArray script(reinterpret_cast<const char*>(donnees + 1), qsizetype(taille - 1));
    if (drapeaux & 1)
        script.prepend(DebutAnnulationSh());

    const LectureAnnulation lecture = LitScriptAnnulation(script);
    std::set<std::pair<QByteArray, QByteArray>> permis;
    std::set<QByteArray> reservations;
    for (const RenommageEnregistre& r : lecture.enregistrements.renommages)
        permis.emplace(r.nouveau.octets, r.ancien.octets);
    for (const RenommageEnregistre& r : lecture.enregistrements.reservations)
        reservations.insert(r.nouveau.octets);

    for (const bool simulation : {true, false}) {
        DossierEnMemoire dossier;
        Prepare(dossier, lecture.enregistrements, drapeaux, script);
        const auto avant = dossier.fichiers;
        const auto contenusAvant = Contenus(dossier);

        const ResultatRestauration resultat =
            RestaureNoms(dossier, CheminNatif::depuisTexte(u"/photos"), simulation);

        if (resultat.lu != lecture.ok)
            Echec("the restore and the reader disagree");
        if ((!resultat.lu || simulation) && dossier.fichiers != avant)
            Echec("a refused script or a dry run changed the folder");
        for (const auto& renomme : dossier.renommes) {
            if (!permis.contains(renomme))
                Echec("a rename that no line registered");
        }
        for (const QByteArray& nom : dossier.videsRetires) {
            if (!reservations.contains(nom) || !avant.contains(nom) || !avant.at(nom).isEmpty())
                Echec("a removal that is not a registered empty placeholder");
        }
        for (const QByteArray& nom : dossier.retires) {
            if (nom != NomAnnulationSh && nom != NomAnnulationBat)
                Echec("a file removed that is not an undo file");
        }
        if (!dossier.retires.empty() && !resultat.tousRendus)
            Echec("undo files removed while some names did not come back");
        if (Contenus(dossier) != contenusAvant)
            Echec("a file's content was lost");
    }
    return 0;
}
