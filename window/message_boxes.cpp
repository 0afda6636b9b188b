// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/message_boxes.h"

#include "support/native_name.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace kalvimbra {

namespace {

// Turns the program's questions and messages into boxes that wait for the user. Each text goes
// through ConstruitBoiteMessage, which sets the icon and buttons, over the parent that
// parentVisible picks at that moment. exec() returns only once the box is closed, but events are
// still handled meanwhile, so callers must expect their handlers to run.
QMessageBox::Icon IconeBoite(IconeMessage icone) {
    switch (icone) {
    case IconeMessage::Question:
        return QMessageBox::Question;
    case IconeMessage::Information:
        return QMessageBox::Information;
    case IconeMessage::Avertissement:
        return QMessageBox::Warning;
    case IconeMessage::Erreur:
        return QMessageBox::Critical;
    case IconeMessage::Aucune:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

std::unique_ptr<QMessageBox> ConstruitBoiteMessage(QWidget* parent, const QString& texte,
                                                   IconeMessage icone) {
    auto boite = std::make_unique<QMessageBox>(parent);
    boite->setWindowTitle(QString::fromUtf8(TitreApplication));
    // Otherwise Qt guesses the format, and a text holding something like "<b>" could be shown as
    // markup.
    boite->setTextFormat(Qt::PlainText);
    boite->setText(TexteAffichable(texte).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    boite->setIcon(IconeBoite(icone));
    if (icone == IconeMessage::Question) {
        // The buttons must exist first: button() returns null for one not yet added.
        boite->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        boite->setDefaultButton(QMessageBox::No);
        boite->button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
        boite->button(QMessageBox::No)->setText(QStringLiteral("&Non"));
    } else {
        boite->setStandardButtons(QMessageBox::Ok);
    }
    return boite;
}

QWidget* BoitesMessages::parentVisible() const {
    // Over a modal dialog (the progress of a run), the box must belong to it to take clicks.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // The QPointer turns null when the window is destroyed, so a late message gets no parent.
    return parent_ && parent_->isVisible() ? parent_.data() : nullptr;
}

bool BoitesMessages::demandeOuiNon(const QString& question) {
    // Leaving the box with Escape counts as No.
    return ConstruitBoiteMessage(parentVisible(), question, IconeMessage::Question)->exec() ==
           QMessageBox::Yes;
}

void BoitesMessages::affiche(const QString& message, IconeMessage icone) {
    ConstruitBoiteMessage(parentVisible(), message, icone)->exec();
}

void MessagesLancementDialogues::signale(const QString& message, GraviteMessage gravite) {
    dialogues_.affiche(message, gravite == GraviteMessage::Erreur ? IconeMessage::Erreur
                                                                  : IconeMessage::Avertissement);
}

} // namespace kalvimbra
