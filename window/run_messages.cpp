// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/run_messages.h"

#include "window/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace kalvimbra {

namespace {

// Filters the messages of one run. Those with an icon go straight to the wrapped dialogues; a
// shot-date text is dropped if vus_ already holds it, and is otherwise counted or shown through
// the montre_ callback, whose answer decides what happens to the later ones.
const QString kArreter = QStringLiteral("Arrêter le renommage ?");

} // namespace

ReponseMessageDate BoiteMessageDate(const QString& message) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    const std::unique_ptr<QMessageBox> boite =
        ConstruitBoiteMessage(parent, message, IconeMessage::Aucune);
    auto* caseMasquer = new QCheckBox(QStringLiteral("Ne plus afficher pendant ce renommage"));
    boite->setCheckBox(caseMasquer);
    // Esc does not simply close the box: it stands for a button of its own, never shown.
    QPushButton* echap = boite->addButton(QStringLiteral("Arrêter"), QMessageBox::RejectRole);
    echap->hide();
    boite->setEscapeButton(echap);
    boite->setDefaultButton(QMessageBox::Ok);
    boite->exec();
    return {caseMasquer->isChecked(), boite->clickedButton() == echap};
}

bool MessagesRenommage::demandeOuiNon(const QString& question) {
    return dialogues_.demandeOuiNon(question);
}

void MessagesRenommage::affiche(const QString& message, IconeMessage icone) {
    if (icone != IconeMessage::Aucune) {
        dialogues_.affiche(message, icone);
        return;
    }
    if (vus_.contains(message))
        return;
    vus_.insert(message);
    // The text is already in vus_ at this point, so a hidden message that comes back is counted
    // once.
    if (masques_ || arretDemande_) {
        ++nonAffiches_;
        return;
    }
    const ReponseMessageDate reponse = montre_(message);
    masques_ = reponse.neplusAfficher;
    // The check box counts even when the box was closed with Esc, and a No here lets the run go
    // on.
    if (reponse.echap && dialogues_.demandeOuiNon(kArreter))
        arretDemande_ = true;
}

QString MessagesRenommage::ligneNonAffiches() const {
    if (nonAffiches_ == 0)
        return {};
    // A count of 1 ends in "1 fichier.", a count of 3 in "3 fichiers.".
    return QStringLiteral("Messages de date non affichés : %1 fichier%2.")
        .arg(nonAffiches_)
        .arg(nonAffiches_ > 1 ? QStringLiteral("s") : QString());
}

} // namespace kalvimbra
