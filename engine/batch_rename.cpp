// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_rename.h"

#include "engine/new_name.h"
#include "engine/undo_files.h"
#include "support/files.h"

#include <algorithm>
#include <cerrno>

namespace kalvimbra {

namespace {

const QString kConfirmation = QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ?");
const QString kEcraserAnnulation =
    QStringLiteral("Le fichier permettant d'annuler le renommage existe déjà.\r\n"
                   "Si vous l'écrasez, le renommage précédent ne pourra plus être annulé.\r\n"
                   "Souhaitez-vous l'écraser ?");
const QString kAnnulationCreee =
    QStringLiteral("Un fichier permettant d'annuler le renommage a été créé dans le répertoire "
                   "des photos.\r\nIl se nomme ");
// Beside the POSIX script, named first, the batch file for Windows.
const QString kAnnulationsCreees =
    QStringLiteral("Deux fichiers permettant d'annuler le renommage ont été créés dans le "
                   "répertoire des photos.\r\nSur ce système, lancez %1 ; sous Windows, %2.");
// The run went on in the folder it opened first, wherever it went meanwhile.
const QString kDossierDeplace = QStringLiteral(
    "Le dossier des photos a été déplacé pendant le renommage : il se trouve maintenant à %1.");
const QString kDossierSupprime =
    QStringLiteral("Le dossier des photos a été supprimé pendant le renommage.");
const QString kDossierSupprimeAvecAnnulation = QStringLiteral(
    "Le dossier des photos a été supprimé pendant le renommage, avec ses fichiers d'annulation.");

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
                       demande.cheminExifIni, demande.catalogue);
    contexte.systeme = &systeme;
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
    const FaitsPlan faits =
        LitFaitsPlan(contexte, demande.dossier, demande.fichiers, demande.tri, fils);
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
    for (const QString& message : plan.messagesFaits)
        progression.messageSimulation(message);
    const int total = static_cast<int>(plan.entrees.size());
    for (const EntreePlan& entree : plan.entrees) {
        if (!entree.message.isEmpty())
            progression.messageSimulation(entree.message);
        if (entree.arrete) {
            progression.messageSimulation(plan.erreur);
            resultat.interrompu = true;
        }
        if (entree.issue == IssueFichier::NonTraite) {
            resultat.fichiers.push_back({entree.ancien, {}, IssueFichier::NonTraite});
            continue;
        }
        resultat.rapport.append(entree.ligne);
        progression.ligneRapport(entree.ligne);
        resultat.fichiers.push_back({entree.ancien, entree.nouveau, entree.issue});
        progression.avance(entree.rang + 1, total);
    }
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
        if (!prepare())
            return;
        const ContexteNommage contexte = ChargeEntrees(demande_, systeme_);
        const int fils =
            NombreFilsLecture(FilsLectureDemandes(demande_.filsLecture), demande_.fichiers.size());
        const FaitsPlan faits = LitFaitsPlan(
            contexte, demande_.dossier, demande_.fichiers, demande_.tri, fils,
            [this](const QString& message) { dialogues_.affiche(message, IconeMessage::Aucune); });
        if (!faits.ok()) {
            dialogues_.affiche(faits.erreur, IconeMessage::Erreur);
            return;
        }
        resultat_.lance = true;
        resultat_.cliches = ClichesDe(faits);
        const OptionsPlan options{demande_.fichierAnnulation, demande_.reglages.Extension};
        const PlanRenommage plan = PlanifieRenommage(contexte, faits, options, fils);
        EtatNoms etat(faits, options);
        applique(plan, etat, AvecDoublonDe(contexte, faits));
        termine();
    }

private:
    // The questions and the hold on the undo files; false when the run must not start.
    bool prepare() {
        if (!dialogues_.demandeOuiNon(kConfirmation))
            return false;
        // Held for the whole run, even by a run that does not write them: a run that writes
        // them never works beside another run in the folder.
        QString message;
        if (!annulation_.tiens(demande_.fichierAnnulation, demande_.fichierAnnulation, message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            return false;
        }
        if (const QString laissees = annulation_.reservationsLaissees(); !laissees.isEmpty())
            dialogues_.affiche(laissees, IconeMessage::Avertissement);
        if (demande_.fichierAnnulation && annulation_.existent() &&
            !dialogues_.demandeOuiNon(kEcraserAnnulation))
            return false;
        // The POSIX script's lock where the flock command is missing: an undo is under way.
        if (const QString verrou = MessageVerrouDuScript(systeme_, demande_.dossier);
            !verrou.isEmpty()) {
            dialogues_.affiche(verrou + QStringLiteral("\r\nRien n'a été renommé ; relancez le "
                                                       "renommage quand elle sera terminée."),
                               IconeMessage::Erreur);
            return false;
        }
        return true;
    }

    // The plan's entries in their order, each judged again against what the renames before it
    // really did: where every rename went as planned, that is the plan's own verdict.
    void applique(const PlanRenommage& plan, EtatNoms& etat, const AvecDoublonDe& doublons) {
        const int total = static_cast<int>(plan.entrees.size());
        qsizetype position = 0;
        for (; position < total; ++position) {
            EntreePlan entree = plan.entrees[static_cast<std::size_t>(position)];
            if (!traiteFichier(entree, etat, doublons)) {
                ++position;
                break;
            }
            progression_.avance(static_cast<int>(position + 1), total);
            if (position + 1 < total && progression_.arretDemande()) {
                resultat_.interrompu = true;
                ++position;
                break;
            }
        }
        for (; position < total; ++position)
            resultat_.fichiers.push_back({plan.entrees[static_cast<std::size_t>(position)].ancien,
                                          {},
                                          IssueFichier::NonTraite});
    }

    void termine() {
        // Where the folder is now: moved during the run, it has the renames and the undo files.
        const QString actuel = dossierTenu_ ? dossierTenu_->cheminActuel() : demande_.dossier;
        const bool deplace = !actuel.isEmpty() && actuel != demande_.dossier;
        if (deplace) {
            resultat_.dossierDeplace = actuel;
            annulation_.deplaceVers(actuel);
        }
        // Undo files exist only where something was renamed.
        const bool annulationEcrite = demande_.fichierAnnulation && annulation_.creees();
        if (annulationEcrite) {
            if (!actuel.isEmpty())
                resultat_.fichierAnnulation = annulation_.cheminNomme();
            resultat_.annulationRemplacee = annulation_.remplacees();
        }
        progression_.fichiersTraites(resultat_);

        if (annulationEcrite) {
            QString message;
            if (!annulation_.termine(!resultat_.interrompu, message) && !actuel.isEmpty())
                dialogues_.affiche(message, IconeMessage::Erreur);
        }
        if (actuel.isEmpty()) {
            dialogues_.affiche(annulationEcrite ? kDossierSupprimeAvecAnnulation : kDossierSupprime,
                               IconeMessage::Avertissement);
            return;
        }
        const QString deplacement = deplace ? kDossierDeplace.arg(actuel) : QString();
        if (!annulationEcrite) {
            if (deplace)
                dialogues_.affiche(deplacement, IconeMessage::Avertissement);
            return;
        }
        const std::vector<NomNatif> noms = annulation_.noms();
        QString annonce = noms.size() > 1
                              ? kAnnulationsCreees.arg(PourLeShell(resultat_.fichierAnnulation),
                                                       noms.back().texte())
                              : kAnnulationCreee + resultat_.fichierAnnulation + ".";
        if (deplace)
            annonce += QStringLiteral("\r\n") + deplacement;
        dialogues_.affiche(annonce,
                           deplace ? IconeMessage::Avertissement : IconeMessage::Information);
    }

    void ajouteLigne(const NomNatif& ancien, const NomNatif& nouveau, IssueFichier issue,
                     const QString& ligne) {
        resultat_.rapport.append(ligne);
        progression_.ligneRapport(ligne);
        resultat_.fichiers.push_back({ancien, nouveau, issue});
    }

    void refuse(const NomNatif& Nom, const NomNatif& nouveau, const QString& raison) {
        ajouteLigne(Nom, nouveau, IssueFichier::Refuse,
                    Nom.texte() + QStringLiteral(" n'a pas pu être renommé : ") + raison);
    }

    void refuseSansAnnulation(const NomNatif& Nom, const NomNatif& nouveau, const QString& raison) {
        refuse(Nom, nouveau,
               QStringLiteral("le fichier d'annulation n'a pas pu être écrit (") + raison + ")");
    }

    void nonTrouve(const NomNatif& Nom) {
        ajouteLigne(Nom, {}, IssueFichier::NonTrouve, Nom.texte() + " non trouvé !");
    }

    // One file of the run, in its turn: the checks of its new name, the rename and its report
    // line; false when the run must stop.
    bool traiteFichier(EntreePlan& entree, EtatNoms& etat, const AvecDoublonDe& doublons) {
        etat.juge(entree, doublons.pour(entree));
        if (!entree.message.isEmpty())
            dialogues_.affiche(entree.message, IconeMessage::Aucune);
        if (entree.arrete) {
            dialogues_.affiche(entree.genere.erreur, IconeMessage::Erreur);
            resultat_.interrompu = true;
            resultat_.fichiers.push_back({entree.ancien, {}, IssueFichier::NonTraite});
            return false;
        }
        if (entree.issue != IssueFichier::Renomme) {
            ajouteLigne(entree.ancien, entree.nouveau, entree.issue, entree.ligne);
            return true;
        }
        return renomme(entree.ancien, entree.nouveau, entree.nouvelleBase, entree.ligne, etat);
    }

    bool renomme(const NomNatif& Nom, const NomNatif& nouveau, const QString& nouvelleBase,
                 const QString& ligneRenomme, EtatNoms& dossier) {
        QString message;
        QString raison;
        if (demande_.fichierAnnulation && !annulation_.cree(message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            resultat_.fichiers.push_back({Nom, {}, IssueFichier::NonTraite});
            return false;
        }
        if (demande_.fichierAnnulation &&
            !annulation_.annonceRenommage(nouveau, Nom, message, raison)) {
            refuseSansAnnulation(Nom, nouveau, raison);
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            return false;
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
            refuseSansAnnulation(Nom, nouveau, raison);
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            return false;
        }
        if (fait.code == ENOENT) {
            // Gone since its facts were read.
            nonTrouve(Nom);
            return true;
        }
        if (fait.code == EEXIST) {
            // Taken between the index and the rename: it is there now.
            dossier.ajoute(nouveau);
            ajouteLigne(Nom, nouveau, IssueFichier::ExisteDeja, nouvelleBase + " existe déjà !");
            return true;
        }
        if (!fait.ok()) {
            refuse(Nom, nouveau, fait.raison);
            return true;
        }
        dossier.renomme(Nom, nouveau);
        if (!demande_.fichierAnnulation) {
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            return true;
        }
        if (annulation_.confirmeRenommage(nouveau, Nom, message, raison)) {
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            return true;
        }
        // The undo file must show every rename that took place: this one is taken back.
        const Resultat retour = systeme_.renommeSansEcraser(demande_.dossier, nouveau, Nom);
        if (retour.ok()) {
            dossier.renomme(nouveau, Nom);
            annulation_.oublieDernierRenommage();
            refuseSansAnnulation(Nom, nouveau, raison);
        } else {
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            message += QStringLiteral("\r\nLe fichier ") + nouveau.texte() +
                       QStringLiteral(" n'a pas pu reprendre son nom ") + Nom.texte() + " : " +
                       retour.raison + ".";
        }
        dialogues_.affiche(message, IconeMessage::Erreur);
        resultat_.interrompu = true;
        return false;
    }

    const DemandeRenommage& demande_;
    Dialogues& dialogues_;
    Progression& progression_;
    SystemeFichiers& systeme_;
    ResultatRenommage& resultat_;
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

QString LigneArret(const ResultatRenommage& resultat) {
    const auto restants = std::count_if(
        resultat.fichiers.begin(), resultat.fichiers.end(),
        [](const ResultatFichier& fichier) { return fichier.issue == IssueFichier::NonTraite; });
    if (restants == 0)
        return {};
    return QStringLiteral("Renommage arrêté : %1 fichier%2 non traité%2.")
        .arg(restants)
        .arg(restants > 1 ? QStringLiteral("s") : QString());
}

} // namespace kalvimbra
