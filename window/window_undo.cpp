// SPDX-License-Identifier: GPL-3.0-or-later
// "Annuler le dernier renommage": the folder's last run undone in the window, by the engine's
// undo (the code of kalvimbra-cli undo), its lines in the report.

#include "engine/undo_restore.h"
#include "engine/undo_script.h"
#include "support/native_name.h"
#include "window/main_window.h"
#include "window/report_list.h"

#include <QListWidget>
#include <QPushButton>

namespace kalvimbra {

namespace {

const QString kQuestionAnnulation =
    QStringLiteral("Rendre aux fichiers de ce dossier les noms qu'ils avaient avant le dernier "
                   "renommage ?");
const QString kAnnulationFaite =
    QStringLiteral("Le dernier renommage a été annulé : chaque fichier a repris son nom.");
const QString kAnnulationPartielle =
    QStringLiteral("Le dernier renommage n'a été annulé qu'en partie : certains fichiers ont "
                   "gardé leur nom (voir le rapport). Le fichier d'annulation est conservé.");

} // namespace

// The button is enabled by what the folder's undo script holds, not by a remembered run, so the
// undo is also offered for a run made before the window was opened.
void frmPrincipal::ActualiseAnnulation() {
    const QByteArray debut = DebutAnnulationSh();
    const NomNatif script = NomNatif::depuisTexte(QString::fromUtf8(NomAnnulationSh));
    // The tests go from left to right, so nothing is read during a run or without a folder. The
    // script must begin with exactly the bytes of debut: a shorter file, or one with another
    // opening, leaves the button disabled.
    Command3->setEnabled(!renommageEnCours_ && !dossierFichiers_.estVide() &&
                         systeme_->litDebut(dossierFichiers_, script, debut.size()) == debut);
    // The listing leaves nothing of the folder open.
    systeme_->relacheDossier();
}

void frmPrincipal::Command3_Click() {
    if (renommageEnCours_ || !dialogues_->demandeOuiNon(kQuestionAnnulation))
        return;
    // While this is set, TimerTableau_Timer only starts its timer again, so no new plan is asked
    // for while names are changing.
    renommageEnCours_ = true;
    const ResultatRestauration resultat =
        RestaureNoms(*systeme_, dossierFichiers_, /*simulation=*/false);
    // Cleared before the branches below, since ActualiseAnnulation would otherwise disable the
    // button whatever the script holds.
    renommageEnCours_ = false;
    // With lu false, the report and the file list stay as they were; only the button's state is
    // worked out again.
    if (!resultat.lu) {
        ActualiseAnnulation();
        dialogues_->affiche(resultat.erreur, IconeMessage::Erreur);
        return;
    }
    QStringList lignes;
    for (const QString& ligne : resultat.lignes)
        lignes.append(TexteAffichable(ligne));
    RemplitRapport(*List1, lignes);
    List1->scrollToBottom();
    RafraichitListeFichiers();
    // A partial undo also comes here, after its lines are in the report that its message refers
    // to.
    dialogues_->affiche(resultat.tousRendus ? kAnnulationFaite : kAnnulationPartielle,
                        resultat.tousRendus ? IconeMessage::Information
                                            : IconeMessage::Avertissement);
}

} // namespace kalvimbra
