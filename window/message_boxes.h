// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's questions and messages as modal message boxes titled "Kalvimbra".

#include "engine/dialogs.h"
#include "support/launcher.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QMessageBox;

namespace kalvimbra {

inline constexpr const char* TitreApplication = "Kalvimbra";

// The box for a text: questions with Yes and No (No the default) and the question icon, every
// other message with OK alone and its icon (none for IconeMessage::Aucune). CR LF line breaks
// become plain line breaks.
std::unique_ptr<QMessageBox> ConstruitBoiteMessage(QWidget* parent, const QString& texte,
                                                   IconeMessage icone);

class BoitesMessages : public Dialogues {
public:
    explicit BoitesMessages(QWidget* parent = nullptr) : parent_(parent) {}

    bool demandeOuiNon(const QString& question) override;
    void affiche(const QString& message, IconeMessage icone) override;

private:
    // The active modal dialog, else the window when shown (a hidden window, at start-up, would
    // place the box at its own hidden spot), else none.
    QWidget* parentVisible() const;
    QPointer<QWidget> parent_;
};

// The launcher's messages shown through a Dialogues: errors with the error icon, warnings with
// the warning icon.
class MessagesLancementDialogues : public MessagesLancement {
public:
    explicit MessagesLancementDialogues(Dialogues& dialogues) : dialogues_(dialogues) {}
    void signale(const QString& message, GraviteMessage gravite) override;

private:
    Dialogues& dialogues_;
};

} // namespace kalvimbra
