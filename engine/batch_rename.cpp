// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_rename.h"

#include "engine/batch_rename_ends.h"
#include "engine/new_name.h"
#include "engine/undo_files.h"
#include "engine/worker_pool.h"

#include <algorithm>
#include <cerrno>
#include <span>

namespace kalvimbra {

namespace {

// The reading threads the run asks for. Where the request leaves it to NombreFilsLecture, the
// environment variable KALVIMBRA_FILS_LECTURE, when it holds a positive number, forces that many
// (as many as there are files at most): the tests run with 2 and with the processor count, so
// that the interleavings of a two-core machine are tried on any machine.
int FilsLectureDemandes(int demande) {
    if (demande > 0)
        return demande;
    bool lu = false;
    const int force = qEnvironmentVariableIntValue("KALVIMBRA_FILS_LECTURE", &lu);
    return lu && force > 0 ? force : demande;
}

// The catalogue (unless the front end gave it) and the display rules, read once for the run.
ContexteNommage ChargeEntrees(const DemandeRenommage& demande, SystemeFichiers& systeme) {
    ContexteNommage contexte =
        ContexteCharge(demande.reglages, static_cast<int>(demande.fichiers.size()),
                       demande.cheminExifIni, systeme, demande.catalogue);
    return contexte;
}

// Each listed file's shot date, at its index in the list.
std::vector<ClicheFichier> ClichesDe(const FaitsPlan& faits) {
    std::vector<ClicheFichier> cliches;
    cliches.reserve(faits.faits.size());
    for (const FaitsListe& fichier : faits.faits)
        cliches.push_back({fichier.lus.cliche, fichier.lus.sourceCliche});
    return cliches;
}

// A dry run: the plan, given to the progression as the run would show it. No question, no
// message box, no lock, nothing written.
void MontreApercu(const DemandeRenommage& demande, Progression& progression,
                  SystemeFichiers& systeme, ResultatRenommage& resultat) {
    const ContexteNommage contexte = ChargeEntrees(demande, systeme);
    const int fils =
        NombreFilsLecture(FilsLectureDemandes(demande.filsLecture), demande.fichiers.size());
    FaitsPlan faits = LitFaitsPlan(contexte, demande.dossier, demande.fichiers, demande.tri, fils);
    if (demande.fichiersAssocies)
        RegroupeFaits(faits, systeme);
    if (!faits.ok()) {
        resultat.messages = {faits.erreur};
        progression.messageSimulation(faits.erreur);
        return;
    }
    resultat.lance = true;
    resultat.cliches = ClichesDe(faits);
    const PlanRenommage plan = PlanifieRenommage(
        contexte, faits, OptionsPlan{demande.fichierAnnulation, demande.reglages.Extension}, fils);
    resultat.messages = plan.messages();
    resultat.fichiers.reserve(plan.entrees.size());
    if (demande.gardeRapport)
        resultat.rapport.reserve(static_cast<qsizetype>(plan.entrees.size()));
    for (const QString& message : plan.messagesFaits)
        progression.messageSimulation(message);
    const int total = static_cast<int>(plan.entrees.size());
    const auto montre = [&](const EntreePlan& entree, const QString& ligne) {
        if (!entree.message.isEmpty())
            progression.messageSimulation(entree.message);
        if (entree.arrete) {
            progression.messageSimulation(plan.erreur);
            resultat.interrompu = true;
        }
        if (entree.issue == IssueFichier::NonTraite) {
            resultat.fichiers.push_back({entree.ancien, {}, IssueFichier::NonTraite});
            return;
        }
        if (demande.gardeRapport)
            resultat.rapport.append(ligne);
        progression.ligneRapport(ligne);
        resultat.fichiers.push_back({entree.ancien, entree.nouveau, entree.issue});
        progression.avance(static_cast<int>(resultat.fichiers.size()), total);
    };
    // The lines are made on the pool; each block is shown here, in order, once it is done.
    std::vector<QString> lignes(plan.entrees.size());
    EnParallele(
        plan.entrees.size(), fils,
        [&](std::size_t index) {
            if (plan.entrees[index].issue != IssueFichier::NonTraite)
                lignes[index] = plan.entrees[index].ligneRapport();
        },
        [&](std::size_t debut, std::size_t fin) {
            for (std::size_t index = debut; index < fin; ++index) {
                montre(plan.entrees[index], lignes[index]);
                lignes[index] = QString();
            }
        });
    progression.fichiersTraites(resultat);
}

// One run of the command, from the sorted list to the last file.
class Renommage {
public:
    // `dossierTenu`: the folder held for the run, when the file system holds it.
    Renommage(const DemandeRenommage& demande, Dialogues& dialogues, Progression& progression,
              SystemeFichiers& systeme, ResultatRenommage& resultat, const DossierTenu* dossierTenu)
        : demande_(demande), dialogues_(dialogues), progression_(progression), systeme_(systeme),
          resultat_(resultat), dossierTenu_(dossierTenu), annulation_(systeme, demande.dossier) {}

    // The whole run, top to bottom: its questions, its inputs read once, the facts of every file
    // (on worker threads) and their order, the plan (its names made on worker threads too), the
    // plan applied one file after another, its end.
    void execute() {
        if (!PrepareRenommage(demande_, dialogues_, systeme_, annulation_))
            return;
        const ContexteNommage contexte = ChargeEntrees(demande_, systeme_);
        const int fils =
            NombreFilsLecture(FilsLectureDemandes(demande_.filsLecture), demande_.fichiers.size());
        FaitsPlan faits = LitFaitsPlan(
            contexte, demande_.dossier, demande_.fichiers, demande_.tri, fils,
            [this](const QString& message) { dialogues_.affiche(message, IconeMessage::Aucune); });
        if (demande_.fichiersAssocies)
            RegroupeFaits(faits, systeme_);
        if (!faits.ok()) {
            dialogues_.affiche(faits.erreur, IconeMessage::Erreur);
            return;
        }
        resultat_.lance = true;
        const OptionsPlan options{demande_.fichierAnnulation, demande_.reglages.Extension};
        // The plan in its two halves: the names, then the collisions, judged on a copy of the
        // run's own names of the folder.
        PlanRenommage plan = NommeLePlan(contexte, faits, options, fils);
        resultat_.cliches = ClichesDe(faits);
        // From here on the facts are read only to make a Doublon name again, and the folder's
        // names only to make the run's index: without a Doublon name, each is let go as soon as
        // it has served, before the collisions are settled and the result grows (some 200 bytes
        // a file).
        const bool avecDoublon =
            std::any_of(plan.entrees.begin(), plan.entrees.end(),
                        [](const EntreePlan& entree) { return entree.genere.avecDoublon; });
        if (!avecDoublon) {
            std::vector<FaitsListe>().swap(faits.faits);
            std::vector<qsizetype>().swap(faits.ordre);
            std::vector<NomNatif>().swap(faits.fichiers);
        }
        EtatNoms etat(faits, options);
        if (!avecDoublon)
            faits = FaitsPlan{};
        const AvecDoublonDe doublons(contexte, faits);
        JugeLePlan(plan, etat, doublons);
        applique(plan, etat, doublons);
        TermineRenommage(demande_, dossierTenu_, annulation_, resultat_, progression_, dialogues_);
    }

private:
    // The plan's groups in their order, each judged again against what the renames before it
    // really did: where every rename went as planned, that is the plan's own verdict. A stop asked
    // for is taken between two groups. Each entry is judged in place, and once its group is done
    // keeps only what the result shares with it (its names and its report line), so that the run
    // never holds two copies of its texts.
    void applique(PlanRenommage& plan, EtatNoms& etat, const AvecDoublonDe& doublons) {
        std::vector<EntreePlan>& entrees = plan.entrees;
        const int total = static_cast<int>(entrees.size());
        resultat_.fichiers.reserve(entrees.size());
        if (demande_.gardeRapport)
            resultat_.rapport.reserve(total);
        std::size_t suivant = 0; // the first entry of the next group
        int faits = 0;
        while (suivant < entrees.size()) {
            const std::span<EntreePlan> groupe = GroupeA(entrees, suivant);
            suivant += groupe.size();
            const bool continuer = traiteGroupe(groupe, etat, doublons);
            faits += static_cast<int>(groupe.size());
            for (EntreePlan& entree : groupe) {
                entree.genere = {};
                entree.nouvelleBase.clear();
                entree.messageLu.clear();
                entree.message.clear();
            }
            if (!continuer)
                break;
            progression_.avance(faits, total);
            if (faits < total && progression_.arretDemande()) {
                resultat_.interrompu = true;
                break;
            }
        }
        for (; suivant < entrees.size(); ++suivant)
            resultat_.fichiers.push_back({entrees[suivant].ancien, {}, IssueFichier::NonTraite});
    }

    // What became of one file: its issue, its new name and its report line (none for a file
    // not reached).
    struct Sortie {
        NomNatif ancien;
        NomNatif nouveau;
        IssueFichier issue = IssueFichier::NonTraite;
        QString ligne;   // made from the names for a file renamed, when empty
        QString message; // the error shown once the group's lines are given
    };

    void ajoute(const Sortie& sortie) {
        if (sortie.issue != IssueFichier::NonTraite) {
            const QString ligne = sortie.issue == IssueFichier::Renomme && sortie.ligne.isEmpty()
                                      ? LigneRenomme(sortie.ancien, sortie.nouveau)
                                      : sortie.ligne;
            if (demande_.gardeRapport)
                resultat_.rapport.append(ligne);
            progression_.ligneRapport(ligne);
        }
        resultat_.fichiers.push_back({sortie.ancien, sortie.nouveau, sortie.issue});
    }

    static Sortie refus(const NomNatif& Nom, const NomNatif& nouveau, const QString& raison) {
        return {Nom,
                nouveau,
                IssueFichier::Refuse,
                Nom.texte() + QStringLiteral(" n'a pas pu être renommé : ") + raison,
                {}};
    }

    static Sortie refusSansAnnulation(const NomNatif& Nom, const NomNatif& nouveau,
                                      const QString& raison, const QString& message) {
        Sortie sortie =
            refus(Nom, nouveau,
                  QStringLiteral("le fichier d'annulation n'a pas pu être écrit (") + raison + ")");
        sortie.message = message;
        return sortie;
    }

    // One group of the run, in its turn: the checks of its new names, the renames of its members
    // one after another and their report lines, the main file's first. Where a member cannot be
    // renamed, the members renamed before it take their names back at once. False when the run
    // must stop.
    bool traiteGroupe(std::span<EntreePlan> groupe, EtatNoms& etat, const AvecDoublonDe& doublons) {
        EntreePlan& principal = groupe.front();
        // While every group before went as planned, the folder's names are those the plan judged
        // this one against, and its verdicts stand. A template with a Doublon variable is judged
        // again all the same: each of its names takes its suffix from the names judged before.
        if (!commePrevu_ || principal.genere.avecDoublon)
            nomsAJour(etat).jugeGroupe(groupe, doublons.pour(principal));
        if (!principal.message.isEmpty())
            dialogues_.affiche(principal.message, IconeMessage::Aucune);
        if (principal.arrete) {
            dialogues_.affiche(principal.genere.erreur, IconeMessage::Erreur);
            resultat_.interrompu = true;
            for (const EntreePlan& entree : groupe)
                resultat_.fichiers.push_back({entree.ancien, {}, IssueFichier::NonTraite});
            return false;
        }
        std::vector<Sortie> sorties;
        for (const EntreePlan& entree : groupe)
            sorties.push_back({entree.ancien, entree.nouveau, entree.issue, entree.ligne, {}});
        bool continuer = true;
        for (std::size_t k = 0; k < groupe.size(); ++k) {
            const EntreePlan& entree = groupe[k];
            if (entree.issue != IssueFichier::Renomme)
                continue;
            sorties[k] = renomme(entree, continuer);
            if (sorties[k].issue == IssueFichier::Renomme && continuer)
                continue;
            if (sorties[k].issue == IssueFichier::Renomme)
                arreteLeGroupe(groupe, sorties, k); // renamed, its way back refused
            else
                remetLeGroupe(groupe, sorties, k);
            break;
        }
        for (std::size_t k = 0; k < groupe.size(); ++k) {
            if (sorties[k].issue != groupe[k].issue)
                commePrevu_ = false;
        }
        for (const Sortie& sortie : sorties)
            ajoute(sortie);
        for (const Sortie& sortie : sorties) {
            if (!sortie.message.isEmpty())
                dialogues_.affiche(sortie.message, IconeMessage::Erreur);
        }
        return continuer;
    }

    // The folder's names as the run has left them so far, for a group judged again. They follow
    // the results, brought up to date only when asked: while every group goes as planned, none is
    // judged again, and a run spares the two lookups of the name index a rename would cost. What
    // a file's result leaves in the folder: a file renamed, its new name in place of its old one;
    // a name found taken, that name there (a name taken as the plan said is there already); any
    // other result, the folder's names as they were (a member that took its name back included).
    EtatNoms& nomsAJour(EtatNoms& etat) {
        const std::vector<ResultatFichier>& fichiers = resultat_.fichiers;
        for (; resultatsSuivis_ < fichiers.size(); ++resultatsSuivis_) {
            const ResultatFichier& fichier = fichiers[resultatsSuivis_];
            if (fichier.issue == IssueFichier::Renomme)
                etat.renomme(fichier.ancien, fichier.nouveau);
            else if (fichier.issue == IssueFichier::ExisteDeja && !fichier.nouveau.octets.isEmpty())
                etat.ajoute(fichier.nouveau);
        }
        return etat;
    }

    // Member `dernier` keeps its new name without its undo line, its way back refused, and the
    // run stops: the members renamed before it keep theirs (in the undo files) and those after it
    // are not tried, counted among the files not processed.
    static void arreteLeGroupe(std::span<const EntreePlan> groupe, std::vector<Sortie>& sorties,
                               std::size_t dernier) {
        for (std::size_t k = dernier + 1; k < groupe.size(); ++k) {
            if (sorties[k].issue == IssueFichier::Renomme)
                sorties[k] = {groupe[k].ancien, {}, IssueFichier::NonTraite, {}, {}};
        }
    }

    // Member `echec` of the group could not be renamed: the members renamed before it take their
    // names back, the last one first (the POSIX script forgets each registration in turn), and
    // those after it keep theirs. A member that cannot take its name back keeps its new one, in
    // the undo files, and so do the members before it.
    void remetLeGroupe(std::span<const EntreePlan> groupe, std::vector<Sortie>& sorties,
                       std::size_t echec) {
        const NomNatif& bloquant = groupe[echec].ancien;
        const IssueFichier issueBloquant = sorties[echec].issue;
        for (std::size_t k = echec + 1; k < groupe.size(); ++k) {
            if (sorties[k].issue == IssueFichier::Renomme)
                sorties[k] = {groupe[k].ancien,
                              groupe[k].nouveau,
                              IssueFichier::Refuse,
                              LigneMembreBloque(groupe[k].ancien, bloquant, issueBloquant, false),
                              {}};
        }
        for (std::size_t k = echec; k-- > 0;) {
            if (sorties[k].issue != IssueFichier::Renomme)
                continue;
            const Resultat retour =
                systeme_.renommeSansEcraser(demande_.dossier, groupe[k].nouveau, groupe[k].ancien);
            if (!retour.ok()) {
                sorties[k].message = QStringLiteral("Le fichier ") + groupe[k].nouveau.texte() +
                                     QStringLiteral(" n'a pas pu reprendre son nom ") +
                                     groupe[k].ancien.texte() + " : " + retour.raison + ".";
                return;
            }
            if (demande_.fichierAnnulation)
                annulation_.oublieRenommagePrecedent();
            sorties[k] = {groupe[k].ancien,
                          groupe[k].nouveau,
                          IssueFichier::Refuse,
                          LigneMembreBloque(groupe[k].ancien, bloquant, issueBloquant, true),
                          {}};
        }
    }

    // The rename of one file whose new name was judged free, with its undo lines; `continuer`
    // false when the run must stop.
    Sortie renomme(const EntreePlan& entree, bool& continuer) {
        const NomNatif& Nom = entree.ancien;
        const NomNatif& nouveau = entree.nouveau;
        QString message;
        QString raison;
        if (demande_.fichierAnnulation && !annulation_.cree(message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            continuer = false;
            return {Nom, {}, IssueFichier::NonTraite, {}, {}};
        }
        if (demande_.fichierAnnulation &&
            !annulation_.annonceRenommage(nouveau, Nom, message, raison)) {
            resultat_.interrompu = true;
            continuer = false;
            return refusSansAnnulation(Nom, nouveau, raison, message);
        }
        AvantReservation avantReservation;
        bool reservationNonAnnoncee = false;
        if (demande_.fichierAnnulation) {
            avantReservation = [&] {
                reservationNonAnnoncee =
                    !annulation_.annonceReservation(nouveau, Nom, message, raison);
                return !reservationNonAnnoncee;
            };
        }
        const Resultat fait =
            systeme_.renommeSansEcraser(demande_.dossier, Nom, nouveau, avantReservation);
        if (!fait.ok())
            annulation_.oublieDernierRenommage();
        if (reservationNonAnnoncee) {
            resultat_.interrompu = true;
            continuer = false;
            return refusSansAnnulation(Nom, nouveau, raison, message);
        }
        if (fait.code == ENOENT) // gone since its facts were read
            return {Nom, {}, IssueFichier::NonTrouve, Nom.texte() + " non trouvé !", {}};
        if (fait.code == EEXIST) // taken between the index and the rename: it is there now
            return {Nom,
                    nouveau,
                    IssueFichier::ExisteDeja,
                    LigneExisteDeja(entree, demande_.reglages.Extension),
                    {}};
        if (!fait.ok())
            return refus(Nom, nouveau, fait.raison);
        const Sortie renomme{Nom, nouveau, IssueFichier::Renomme, entree.ligne, {}};
        if (!demande_.fichierAnnulation ||
            annulation_.confirmeRenommage(nouveau, Nom, message, raison))
            return renomme;
        // The undo file must show every rename that took place: this one is taken back.
        resultat_.interrompu = true;
        continuer = false;
        const Resultat retour = systeme_.renommeSansEcraser(demande_.dossier, nouveau, Nom);
        if (retour.ok()) {
            annulation_.oublieDernierRenommage();
            return refusSansAnnulation(Nom, nouveau, raison, message);
        }
        message += QStringLiteral("\r\nLe fichier ") + nouveau.texte() +
                   QStringLiteral(" n'a pas pu reprendre son nom ") + Nom.texte() + " : " +
                   retour.raison + ".";
        return {Nom, nouveau, IssueFichier::Renomme, entree.ligne, message};
    }

    const DemandeRenommage& demande_;
    Dialogues& dialogues_;
    Progression& progression_;
    SystemeFichiers& systeme_;
    ResultatRenommage& resultat_;
    bool commePrevu_ = true;          // every rename so far did what the plan said
    std::size_t resultatsSuivis_ = 0; // the results the run's EtatNoms has taken in
    const DossierTenu* dossierTenu_;
    FichiersAnnulation annulation_;
};

} // namespace

ResultatRenommage RenommeFichiers(const DemandeRenommage& demande, Dialogues& dialogues,
                                  Progression& progression, SystemeFichiers& systeme) {
    ResultatRenommage resultat;
    if (demande.fichiers.empty())
        return resultat;
    {
        // One folder for the whole run, its questions included: the one the path leads to now,
        // even if it is moved meanwhile and another made in its place.
        const std::unique_ptr<DossierTenu> tenu = systeme.tiensDossier(demande.dossier);
        if (demande.simulation)
            MontreApercu(demande, progression, systeme, resultat);
        else
            Renommage(demande, dialogues, progression, systeme, resultat, tenu.get()).execute();
    }
    // The run is over: the folder is no longer held open, so that its volume can be unmounted.
    systeme.relacheDossier();
    return resultat;
}

} // namespace kalvimbra
