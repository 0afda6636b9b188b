// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rename_plan.h"

#include "engine/undo_script.h"
#include "engine/worker_pool.h"
#include "support/files.h"
#include "support/system_reason.h"
#include "support/text.h"

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace kalvimbra {

namespace {

// The Doublon suffixes tried for one file before its name is reported taken.
constexpr int kEssaisDoublon = 100'000;

const QString kNomInvalide = QStringLiteral("nom de fichier invalide");
const QString kFichierAnnulationListe =
    QStringLiteral("c'est un fichier d'annulation de ce renommage");
const QString kFichierAnnulationPrecedent =
    QStringLiteral("c'est un fichier d'annulation d'un renommage précédent");

// A new name that can only ever name a file of this folder.
bool EstNouveauNomSimple(const NomNatif& nom) {
    return EstNomSimple(nom) && !nom.octets.contains('\\');
}

// The new name is the file's own but for case. The bytes of a name that are not part of valid
// UTF-8 are characters that no case mapping changes.
bool MemeNomSaufCasse(const NomNatif& nouveau, const NomNatif& ancien) {
    return MajusculesSimples(nouveau.texte()) == MajusculesSimples(ancien.texte());
}

std::vector<NomNatif> NomsAnnulation() {
    std::vector<NomNatif> noms;
    if (ScriptPosixDisponible)
        noms.push_back(NomNatif::depuisTexte(NomAnnulationSh));
    noms.push_back(NomNatif::depuisTexte(NomAnnulationBat));
    return noms;
}

void Refuse(EntreePlan& entree, const QString& raison) {
    entree.issue = IssueFichier::Refuse;
    entree.ligne = entree.ancien.texte() + QStringLiteral(" n'a pas pu être renommé : ") + raison;
}

} // namespace

FaitsPlan LitFaitsPlan(const ContexteNommage& contexte, const CheminNatif& dossier,
                       const std::vector<NomNatif>& fichiers, TriFichiers tri, int fils,
                       const std::function<void(const QString&)>& montre) {
    LectureFichiers& systeme = contexte.systeme;
    FaitsPlan plan;
    plan.dossier = dossier;
    plan.fichiers = fichiers;
    // The folder's names, and its error first: no file's message comes before it. Where the
    // file system can, the calling thread lists the folder while the others start reading.
    const auto liste = [&](bool commence) {
        Resultat erreur;
        plan.nomsDuDossier = commence ? systeme.listeDossier(dossier, erreur)
                                      : systeme.nomsDuDossier(dossier, erreur);
        if (!erreur.ok()) {
            plan.erreur = QStringLiteral("Impossible de lire le dossier ") + dossier.texte() +
                          " : " + erreur.raison + ".";
            plan.nomsDuDossier.clear();
            return false;
        }
        plan.longueurMaximale = systeme.longueurMaximaleNom(dossier);
        return true;
    };
    const bool commence = systeme.commenceLecture(dossier);
    if (!commence && !liste(false))
        return plan;
    ContexteNommage lecture = contexte;
    lecture.dialogues = nullptr;
    plan.faits = RassembleFaits(
        lecture, dossier, fichiers, tri, fils,
        [&](const QString& message) {
            plan.messagesFaits.append(message);
            if (montre)
                montre(message);
        },
        commence ? std::function<bool()>([&] { return liste(true); }) : std::function<bool()>());
    if (!plan.ok()) {
        plan.faits.clear();
        return plan;
    }
    plan.ordre = OrdreDeNumerotation(plan.faits);
    plan.tri = tri;
    return plan;
}

std::vector<qsizetype> OrdreDeNumerotation(const std::vector<FaitsListe>& faits) {
    std::vector<qsizetype> ordre(faits.size());
    // Numbers alone (the dates of a sort by date, as a rule): sorted as pairs with their index,
    // next to each other in memory, equal keys in the list's order.
    if (std::all_of(faits.begin(), faits.end(),
                    [](const FaitsListe& f) { return f.cle.nombre >= 0; })) {
        std::vector<std::pair<qint64, qsizetype>> cles(faits.size());
        for (std::size_t index = 0; index < faits.size(); ++index)
            cles[index] = {faits[index].cle.nombre, qsizetype(index)};
        std::sort(cles.begin(), cles.end());
        for (std::size_t index = 0; index < cles.size(); ++index)
            ordre[index] = cles[index].second;
        return ordre;
    }
    // The texts compared, case ignored: folded once. A number meets a text only where the
    // facts hold both kinds (a date-time without 14 digits among others): there it is compared as
    // its text.
    std::vector<QString> textes(faits.size());
    for (std::size_t index = 0; index < faits.size(); ++index) {
        if (faits[index].cle.nombre < 0)
            textes[index] = MinusculesSimples(faits[index].cle.texte);
    }
    const auto texte = [&](std::size_t index) {
        const qint64 nombre = faits[index].cle.nombre;
        return nombre < 0 ? textes[index] : QStringLiteral("%1").arg(nombre, 14, 10, QChar(u'0'));
    };
    std::iota(ordre.begin(), ordre.end(), qsizetype(0));
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
        const qint64 cleA = faits[std::size_t(a)].cle.nombre;
        const qint64 cleB = faits[std::size_t(b)].cle.nombre;
        if (cleA >= 0 && cleB >= 0)
            return cleA < cleB;
        if (cleA < 0 && cleB < 0)
            return textes[std::size_t(a)] < textes[std::size_t(b)];
        return texte(std::size_t(a)) < texte(std::size_t(b));
    });
    return ordre;
}

QString LigneRenomme(const NomNatif& ancien, const NomNatif& nouveau) {
    return ancien.texte() + QStringLiteral(" -> ") + nouveau.texte();
}

QString EntreePlan::ligneRapport() const {
    if (issue == IssueFichier::Renomme && ligne.isEmpty())
        return LigneRenomme(ancien, nouveau);
    return ligne;
}

QStringList PlanRenommage::messages() const {
    QStringList tous = messagesFaits;
    for (const EntreePlan& entree : entrees) {
        if (!entree.message.isEmpty())
            tous.append(entree.message);
        if (entree.arrete)
            tous.append(erreur);
    }
    return tous;
}

EtatNoms::EtatNoms(const FaitsPlan& faits, const OptionsPlan& options)
    : index_(faits.nomsDuDossier), nomsAnnulation_(NomsAnnulation()),
      avecAnnulation_(options.avecAnnulation), extension_(options.extension),
      longueurMaximale_(faits.longueurMaximale) {
    // The run writes its undo files only where something is renamed; their names are kept out of
    // the way all the same, so that a dry run tells what the run does.
    if (avecAnnulation_) {
        for (const NomNatif& nom : NomsAnnulation())
            ajoute(nom);
    }
}

void EtatNoms::ajoute(const NomNatif& nom) {
    if (!index_.occupe(nom))
        index_.ajoute(nom);
}

void EtatNoms::renomme(const NomNatif& ancien, const NomNatif& nouveau) {
    index_.retire(ancien);
    index_.ajoute(nouveau);
}

void EtatNoms::juge(EntreePlan& entree, const AvecDoublon& avecDoublon) {
    jugePrincipal(entree, avecDoublon, std::span<const EntreePlan>(&entree, 1));
}

NomNatif NouveauNomDe(const EntreePlan& entree, CasseExtension extension) {
    return NomNatif::depuisTexte(
        NomAvecExtension(entree.genere.nom, entree.ancien.texte(), extension));
}

namespace {

// The base of a new name made by NomAvecExtension: its text without the point and extension
// that the old name gives it.
QString BaseDuNouveauNom(const NomNatif& nouveau, const NomNatif& ancien,
                         CasseExtension extension) {
    const QString texte = nouveau.texte();
    const qsizetype fin = NomAvecExtension(QString(), ancien.texte(), extension).size();
    return fin <= texte.size() ? texte.chopped(fin) : QString();
}

// Keeps the template's base name in the first new name alone, where that name reads back as it.
void GardeLaBaseDansLeNom(EntreePlan& entree, CasseExtension extension) {
    if (entree.genere.avecDoublon || entree.genere.nom.isEmpty() ||
        BaseDuNouveauNom(entree.nouveau, entree.ancien, extension) != entree.genere.nom)
        return;
    entree.genere.nom = QString();
    entree.baseDansNouveau = true;
}

// The base kept in the first new name goes back into genere, before that name is given up.
void RetrouveLaBase(EntreePlan& entree, const NomNatif& premier, CasseExtension extension) {
    if (!entree.baseDansNouveau)
        return;
    entree.genere.nom = BaseDuNouveauNom(premier, entree.ancien, extension);
    entree.baseDansNouveau = false;
}

} // namespace

QString EntreePlan::base(CasseExtension extension) const {
    if (nouvelleBase.present())
        return nouvelleBase.texte();
    return baseDansNouveau ? BaseDuNouveauNom(nouveau, ancien, extension) : genere.nom;
}

void EtatNoms::jugePrincipal(EntreePlan& entree, const AvecDoublon& avecDoublon,
                             std::span<const EntreePlan> groupe, bool nouveauFait) {
    const NomNatif& Nom = entree.ancien;
    // The name made before is this judgement's first name: made ahead, or the only place of the
    // base.
    const bool reprend = nouveauFait || entree.baseDansNouveau;
    NomNatif fait = reprend ? std::move(entree.nouveau) : NomNatif();
    entree.nouveau = {};
    entree.message.clear();
    entree.arrete = false;
    entree.tropLong = false;
    // Not in the index: gone before the run began, or renamed by it already (a name listed
    // twice).
    if (!entree.existe || !index_.occupe(Nom)) {
        RetrouveLaBase(entree, fait, extension_);
        entree.issue = IssueFichier::NonTrouve;
        entree.ligne = Nom.texte() + " non trouvé !";
        return;
    }
    // A listed file that bears an undo file's name (case ignored) keeps it: this run writes it,
    // or it is the way back of an earlier run.
    if (nomsAnnulation_.occupe(Nom)) {
        RetrouveLaBase(entree, fait, extension_);
        Refuse(entree, avecAnnulation_ ? kFichierAnnulationListe : kFichierAnnulationPrecedent);
        return;
    }
    entree.message = entree.messageLu;
    const NomGenere& genere = entree.genere;
    entree.nouvelleBase.clear();
    if (!genere.ok()) {
        if (genere.genreErreur == ErreurNom::DatesIllisibles) {
            Refuse(entree, genere.erreur);
            return;
        }
        entree.issue = IssueFichier::NonTraite;
        entree.ligne.clear();
        entree.arrete = true;
        return;
    }
    if (genere.gardeSonNom) {
        entree.issue = IssueFichier::GardeSansDate;
        entree.ligne = LigneGardeSansDate(Nom.texte());
        return;
    }
    entree.nouveau = reprend ? std::move(fait) : NouveauNomDe(entree, extension_);
    if (avecDoublon)
        prendDoublon(entree, avecDoublon, groupe);
    if (!EstNouveauNomSimple(entree.nouveau)) {
        Refuse(entree, kNomInvalide);
        return;
    }
    if (longueurMaximale_ > 0 && entree.nouveau.octets.size() > longueurMaximale_) {
        Refuse(entree, RaisonSysteme(ENAMETOOLONG));
        entree.tropLong = true;
        return;
    }
    if (index_.occupe(entree.nouveau)) {
        if (MemeNomSaufCasse(entree.nouveau, Nom)) {
            entree.issue = IssueFichier::DejaSelonModele;
            entree.ligne = entree.base(extension_) + " déjà selon le modèle.";
        } else {
            entree.issue = IssueFichier::ExisteDeja;
            entree.ligne = LigneExisteDeja(entree, extension_);
        }
        return;
    }
    entree.issue = IssueFichier::Renomme;
    entree.ligne.clear();
}

bool EtatNoms::libre(const NomNatif& nouveau, const NomNatif& ancien) const {
    return !index_.occupe(nouveau) || MemeNomSaufCasse(nouveau, ancien);
}

void EtatNoms::prendDoublon(EntreePlan& entree, const AvecDoublon& avecDoublon,
                            std::span<const EntreePlan> groupe) {
    // Every member's name with that base is free (or the member's own but for case).
    auto groupeLibre = [&](const QString& base) {
        const std::vector<NomNatif> noms = NomsDuGroupe(base, groupe, extension_);
        for (std::size_t k = 0; k < noms.size(); ++k) {
            if (!libre(noms[k], groupe[k].ancien))
                return false;
        }
        return true;
    };
    if (!entree.genere.avecDoublon || groupeLibre(entree.genere.nom))
        return;
    const QString premier = MajusculesSimples(entree.nouveau.texte());
    qint64& suivant = doublonsSuivants_[premier];
    suivant = std::max<qint64>(suivant, 2);
    // Bounded: options that take the suffix out of the name would make every try the same name,
    // taken.
    for (int essais = 0; essais < kEssaisDoublon; ++essais, ++suivant) {
        NomGenere autre = avecDoublon(u'-' + QString::number(suivant));
        if (!autre.ok())
            return;
        if (groupeLibre(autre.nom)) {
            entree.nouvelleBase = TexteRare::Present(autre.nom);
            entree.nouveau = NomNatif::depuisTexte(
                NomAvecExtension(autre.nom, entree.ancien.texte(), extension_));
            ++suivant;
            return;
        }
    }
}

void EtatNoms::jugeCompagnon(EntreePlan& compagnon) {
    const NomNatif& Nom = compagnon.ancien;
    if (!compagnon.existe || !index_.occupe(Nom)) {
        compagnon.issue = IssueFichier::NonTrouve;
        compagnon.ligne = Nom.texte() + " non trouvé !";
    } else if (!EstNouveauNomSimple(compagnon.nouveau)) {
        Refuse(compagnon, kNomInvalide);
    } else if (longueurMaximale_ > 0 && compagnon.nouveau.octets.size() > longueurMaximale_) {
        Refuse(compagnon, RaisonSysteme(ENAMETOOLONG));
        compagnon.tropLong = true;
    } else if (MemeNomSaufCasse(compagnon.nouveau, Nom)) {
        compagnon.issue = IssueFichier::DejaSelonModele;
        compagnon.ligne = Nom.texte() + " déjà selon le modèle.";
    } else if (index_.occupe(compagnon.nouveau)) {
        compagnon.issue = IssueFichier::ExisteDeja;
        compagnon.ligne = LigneExisteDeja(compagnon, extension_);
    } else {
        compagnon.issue = IssueFichier::Renomme;
        compagnon.ligne.clear();
    }
}

AvecDoublonDe::AvecDoublonDe(const ContexteNommage& contexte, const FaitsPlan& faits)
    : contexte_(ContexteDuPlan(contexte, faits)), faits_(faits),
      Repert_(AjouteSeparateur(faits.dossier.texte())) {}

EtatNoms::AvecDoublon AvecDoublonDe::pour(const EntreePlan& entree) const {
    return [this, &entree](const QString& doublon) {
        return NomDesFaits(contexte_, Repert_, entree.ancien, entree.rang,
                           faits_.faits[std::size_t(entree.position)].lus, doublon);
    };
}

namespace {

// An entry of the plan, its name not made yet: `nom`, at `position` in the list (-1: a sidecar
// the list leaves out), the member `membre` of the group of rank `rang`.
void RempliEntree(EntreePlan& entree, const FaitsPlan& faits, qint32 rang, qint32 membre,
                  const NomNatif& nom, qsizetype position, qint32 prolonge) {
    entree.position = position;
    entree.rang = rang;
    entree.membre = membre;
    entree.prolonge = prolonge;
    entree.ancien = nom;
    // A sidecar the list leaves out is among the folder's names, a regular file.
    entree.existe = position < 0 || faits.faits[std::size_t(position)].lus.existe;
}

// The entry of rank `rang` of a plan without groups: the listed file that comes at that rank.
void RempliEntreeSeule(EntreePlan& entree, const FaitsPlan& faits, std::size_t rang) {
    const qsizetype position = faits.ordre[rang];
    RempliEntree(entree, faits, qint32(rang), 0, faits.fichiers[std::size_t(position)], position,
                 -1);
}

// The entries of a plan with groups, in the order of numbering, their names not made yet: one
// per member of each group.
std::vector<EntreePlan> EntreesDesGroupes(const FaitsPlan& faits) {
    std::vector<EntreePlan> entrees;
    std::size_t nombre = 0;
    for (const GroupeFichiers& groupe : faits.groupes)
        nombre += groupe.membres.size();
    entrees.reserve(nombre);
    for (std::size_t rang = 0; rang < faits.groupes.size(); ++rang) {
        const std::vector<MembreGroupe>& membres = faits.groupes[rang].membres;
        for (std::size_t membre = 0; membre < membres.size(); ++membre) {
            const MembreGroupe& fichier = membres[membre];
            RempliEntree(entrees.emplace_back(), faits, qint32(rang), qint32(membre), fichier.nom,
                         fichier.position, fichier.prolonge);
        }
    }
    return entrees;
}

} // namespace

PlanRenommage NommeLePlan(const ContexteNommage& contexte, const FaitsPlan& faits,
                          const OptionsPlan& options, int fils) {
    PlanRenommage plan;
    plan.messagesFaits = faits.messagesFaits;
    if (!faits.ok())
        return plan;
    const QString Repert = AjouteSeparateur(faits.dossier.texte());
    const ContexteNommage nommage = ContexteDuPlan(contexte, faits);
    // Without groups, each entry is filled on the pool with its name.
    const bool sansGroupes = faits.groupes.empty();
    if (sansGroupes)
        plan.entrees.resize(faits.ordre.size());
    else
        plan.entrees = EntreesDesGroupes(faits);
    // The sort by shot date has shown each file's message while the facts were read.
    const bool messagesLusAvant = faits.tri == TriFichiers::ParDateCliche;
    // A name depends on nothing but the main file's facts and its place: made ahead, side by
    // side, with its bytes, so that the calling thread is left with the collisions.
    EnParallele(plan.entrees.size(), fils, [&](std::size_t index) {
        EntreePlan& entree = plan.entrees[index];
        if (sansGroupes)
            RempliEntreeSeule(entree, faits, index);
        if (entree.membre != 0 || !entree.existe)
            return;
        const FaitsLus& lus = faits.faits[std::size_t(entree.position)].lus;
        entree.genere = NomDesFaits(nommage, Repert, entree.ancien, entree.rang, lus);
        if (lus.dates.ok && entree.genere.avecCliche && !messagesLusAvant)
            entree.messageLu = lus.message;
        if (entree.genere.ok() && !entree.genere.gardeSonNom) {
            entree.nouveau = NouveauNomDe(entree, options.extension);
            GardeLaBaseDansLeNom(entree, options.extension);
        }
    });
    return plan;
}

void JugeLePlan(PlanRenommage& plan, EtatNoms etat, const AvecDoublonDe& doublons) {
    // The collisions, group after group in the order of numbering, on a copy of the folder's
    // names that follows the renames as they would happen.
    for (std::size_t debut = 0; debut < plan.entrees.size();) {
        const std::span<EntreePlan> groupe = GroupeA(plan.entrees, debut);
        debut += groupe.size();
        if (!plan.erreur.isEmpty()) {
            for (EntreePlan& entree : groupe) {
                entree.issue = IssueFichier::NonTraite;
                entree.ligne.clear();
            }
            continue;
        }
        etat.jugeGroupe(groupe, doublons.pour(groupe.front()), true);
        if (groupe.front().arrete) {
            plan.erreur = groupe.front().genere.erreur;
            continue;
        }
        for (const EntreePlan& entree : groupe) {
            if (entree.issue == IssueFichier::Renomme)
                etat.renomme(entree.ancien, entree.nouveau);
        }
    }
}

PlanRenommage PlanifieRenommage(const ContexteNommage& contexte, const FaitsPlan& faits,
                                const OptionsPlan& options, int fils) {
    PlanRenommage plan = NommeLePlan(contexte, faits, options, fils);
    if (faits.ok())
        JugeLePlan(plan, EtatNoms(faits, options), AvecDoublonDe(contexte, faits));
    return plan;
}

} // namespace kalvimbra
