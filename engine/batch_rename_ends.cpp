// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_rename_ends.h"

#include "support/files.h"

#include <algorithm>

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

} // namespace

bool PrepareRenommage(const DemandeRenommage& demande, Dialogues& dialogues,
                      SystemeFichiers& systeme, FichiersAnnulation& annulation) {
    if (!dialogues.demandeOuiNon(kConfirmation))
        return false;
    // Held for the whole run, even by a run that does not write them: a run that writes
    // them never works beside another run in the folder.
    QString message;
    if (!annulation.tiens(demande.fichierAnnulation, demande.fichierAnnulation, message)) {
        dialogues.affiche(message, IconeMessage::Erreur);
        return false;
    }
    if (const QString laissees = annulation.reservationsLaissees(); !laissees.isEmpty())
        dialogues.affiche(laissees, IconeMessage::Avertissement);
    if (demande.fichierAnnulation && annulation.existent() &&
        !dialogues.demandeOuiNon(kEcraserAnnulation))
        return false;
    // The POSIX script's lock where the flock command is missing: an undo is under way.
    if (const QString verrou = MessageVerrouDuScript(systeme, demande.dossier); !verrou.isEmpty()) {
        dialogues.affiche(verrou + QStringLiteral("\r\nRien n'a été renommé ; relancez le "
                                                  "renommage quand elle sera terminée."),
                          IconeMessage::Erreur);
        return false;
    }
    return true;
}

void TermineRenommage(const DemandeRenommage& demande, const DossierTenu* dossierTenu,
                      FichiersAnnulation& annulation, ResultatRenommage& resultat,
                      Progression& progression, Dialogues& dialogues) {
    // Where the folder is now: moved during the run, it has the renames and the undo files.
    const CheminNatif actuel = dossierTenu ? dossierTenu->cheminActuel() : demande.dossier;
    const bool deplace = !actuel.estVide() && actuel != demande.dossier;
    resultat.dossierSupprime = actuel.estVide();
    if (deplace) {
        resultat.dossierDeplace = actuel;
        annulation.deplaceVers(actuel);
    }
    // Undo files exist only where something was renamed.
    const bool annulationEcrite = demande.fichierAnnulation && annulation.creees();
    if (annulationEcrite) {
        if (!actuel.estVide())
            resultat.fichierAnnulation = annulation.cheminNomme();
        resultat.annulationRemplacee = annulation.remplacees();
    }
    progression.fichiersTraites(resultat);

    if (annulationEcrite) {
        QString message;
        if (!annulation.termine(!resultat.interrompu, message) && !actuel.estVide())
            dialogues.affiche(message, IconeMessage::Erreur);
    }
    if (actuel.estVide()) {
        dialogues.affiche(annulationEcrite ? kDossierSupprimeAvecAnnulation : kDossierSupprime,
                          IconeMessage::Avertissement);
        return;
    }
    const QString deplacement = deplace ? kDossierDeplace.arg(actuel.texte()) : QString();
    if (!annulationEcrite) {
        if (deplace)
            dialogues.affiche(deplacement, IconeMessage::Avertissement);
        return;
    }
    const std::vector<NomNatif> noms = annulation.noms();
    QString annonce =
        noms.size() > 1
            ? kAnnulationsCreees.arg(PourLeShell(resultat.fichierAnnulation), noms.back().texte())
            : kAnnulationCreee + resultat.fichierAnnulation + ".";
    if (deplace)
        annonce += QStringLiteral("\r\n") + deplacement;
    dialogues.affiche(annonce, deplace ? IconeMessage::Avertissement : IconeMessage::Information);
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
