// SPDX-License-Identifier: GPL-3.0-or-later
// The folder opened by a path: typed in the path field, dropped on the window, given on the
// command line or chosen among the recent folders.

#include "support/files.h"
#include "support/native_name.h"
#include "window/dropped_paths.h"
#include "window/folder_controls.h"
#include "window/main_window.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace kalvimbra {

namespace {

// "~" and "~/..." are the home folder, as in a shell.
QString DevelopperDossierPersonnel(const QString& chemin) {
    if (chemin == QStringLiteral("~"))
        return QDir::homePath();
    if (chemin.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + chemin.mid(1);
    return chemin;
}

// A menu entry shows its text as it is: "&" is not a shortcut mark there.
QString TexteMenu(const QString& texte) {
    return TexteAffichable(texte).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

bool frmPrincipal::OuvreChemin(const QString& chemin) {
    if (renommageEnCours_ || chemin.isEmpty())
        return false;
    QString cible = DevelopperDossierPersonnel(chemin);
    if (!QDir::isAbsolutePath(cible))
        cible = AjouteSeparateur(Dir1->dossier()) + cible;
    GenreChemin genre = GenreDuChemin(cible);
    if (genre == GenreChemin::Fichier) {
        cible = RepertoireDuChemin(cible);
        genre = GenreDuChemin(cible);
    }
    const QString montre = QDir::toNativeSeparators(cible);
    QString raison;
    if (genre == GenreChemin::Absent) {
        dialogues_->affiche(QStringLiteral("Dossier %1 inexistant !").arg(montre),
                            IconeMessage::Avertissement);
    } else if (genre != GenreChemin::Dossier) {
        dialogues_->affiche(QStringLiteral("%1 n'est pas un dossier.").arg(montre),
                            IconeMessage::Avertissement);
    } else if (!Dir1->definitDossier(cible, /*ouverture=*/true, &raison)) {
        dialogues_->affiche(
            QStringLiteral("Impossible de lire le dossier %1 : %2.")
                .arg(montre, raison.isEmpty() ? QStringLiteral("accès refusé") : raison),
            IconeMessage::Avertissement);
    } else {
        AjouteDossierRecent(Dir1->dossier());
        return true;
    }
    AfficheChemin();
    return false;
}

// Enter in the path field. While its text is the folder's own, it is the folder's exact path,
// bytes that are not UTF-8 included.
void frmPrincipal::txtChemin_Entree() {
    const QString texte = txtChemin->text();
    if (texte == TexteAffichable(Dir1->dossier())) {
        OuvreChemin(Dir1->dossier());
        return;
    }
    // Blanks typed around a path are not part of it, unless a name really has them.
    const QString nettoye = texte.trimmed();
    OuvreChemin(GenreDuChemin(DevelopperDossierPersonnel(texte)) == GenreChemin::Absent ? nettoye
                                                                                        : texte);
}

void frmPrincipal::AfficheChemin() {
    txtChemin->setText(TexteAffichable(Dir1->dossier()));
    txtChemin->setCursorPosition(txtChemin->text().size());
}

void frmPrincipal::AjouteDossierRecent(const QString& dossier) {
    AjouteEnTete(etatFenetre_.dossiersRecents, dossier, DossiersRecentsMax);
}

void frmPrincipal::RemplitDossiersRecents() {
    QMenu* menu = btnRecents->menu();
    menu->clear();
    for (const QString& dossier : etatFenetre_.dossiersRecents) {
        QAction* action = menu->addAction(TexteMenu(QDir::toNativeSeparators(dossier)));
        connect(action, &QAction::triggered, this, [this, dossier] { OuvreChemin(dossier); });
    }
    if (etatFenetre_.dossiersRecents.isEmpty()) {
        menu->addAction(QStringLiteral("Aucun dossier récent"))->setEnabled(false);
        return;
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Effacer la liste")), &QAction::triggered, this,
            [this] { etatFenetre_.dossiersRecents.clear(); });
}

void frmPrincipal::dragEnterEvent(QDragEnterEvent* evenement) {
    if (!renommageEnCours_ && !CheminDepose(*evenement->mimeData()).isEmpty())
        evenement->acceptProposedAction();
}

void frmPrincipal::dropEvent(QDropEvent* evenement) {
    const QString chemin = CheminDepose(*evenement->mimeData());
    if (chemin.isEmpty())
        return;
    evenement->acceptProposedAction();
    OuvreChemin(chemin);
}

} // namespace kalvimbra
