// SPDX-License-Identifier: GPL-3.0-or-later
// The template box's list: the templates the user renamed with (the last first, kept in
// Kalvimbra.conf, removable with Suppr), then those of Modeles.dat, which is only ever read.

#include "support/text_file.h"
#include "window/main_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace kalvimbra {

void frmPrincipal::RemplitModeles(const CheminNatif& cheminModeles) {
    Combo1->clear();
    Combo1->clearEditText();
    modelesFichier_ = LitFichierTexte(cheminModeles).lignes;
    RemetListeModeles();
    // The first template of Modeles.dat goes into the box, as the list's first entry did.
    if (!modelesFichier_.isEmpty())
        Combo1->setCurrentIndex(Combo1->count() - int(modelesFichier_.size()));
}

// The list made again, the box's text left as it is.
void frmPrincipal::RemetListeModeles() {
    const QString texte = Combo1->currentText();
    const int position = Combo1->lineEdit()->cursorPosition();
    const bool bloque = Combo1->blockSignals(true);
    Combo1->clear();
    Combo1->addItems(etatFenetre_.modeles);
    for (int index = 0; index < etatFenetre_.modeles.size(); ++index)
        Combo1->setItemData(index,
                            QStringLiteral("Modèle déjà utilisé : Suppr le retire de la liste."),
                            Qt::ToolTipRole);
    if (!etatFenetre_.modeles.isEmpty() && !modelesFichier_.isEmpty())
        Combo1->insertSeparator(Combo1->count());
    Combo1->addItems(modelesFichier_);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(texte);
    Combo1->lineEdit()->setCursorPosition(position);
    Combo1->blockSignals(bloque);
}

void frmPrincipal::RetientModele(const QString& modele) {
    if (modele.isEmpty())
        return;
    AjouteEnTete(etatFenetre_.modeles, modele, ModelesRetenusMax);
    RemetListeModeles();
}

// Suppr on one of the user's templates in the open list removes it. The preview frame resized
// (the window resized) asks for its picture again at its new size, once the resizing pauses.
bool frmPrincipal::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == static_cast<QObject*>(Image1) && evenement->type() == QEvent::Resize) {
        retailleApercu_->start();
        return false;
    }
    if (objet == Combo1->view() && evenement->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Delete) {
        const int rang = Combo1->view()->currentIndex().row();
        if (rang >= 0 && rang < etatFenetre_.modeles.size()) {
            etatFenetre_.modeles.removeAt(rang);
            RemetListeModeles();
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

} // namespace kalvimbra
