// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The messages of one rename run or dry run in the window. A shot-date message (the messages
// without icon) is shown at most once per file, whatever the number of times the run meets it;
// its box offers "Ne plus afficher pendant ce renommage", after which the run's other shot-date
// messages are counted instead of shown; and Esc on a box asks whether to stop the run, which
// otherwise could only be stopped from its progress dialog, hidden behind the box.

#include "engine/dialogs.h"

#include <QSet>
#include <QString>
#include <functional>

namespace kalvimbra {

// What the user did with a shot-date message.
struct ReponseMessageDate {
    bool neplusAfficher = false; // "Ne plus afficher pendant ce renommage" was ticked
    bool echap = false;          // the box was closed with Esc
};

using MontreMessageDate = std::function<ReponseMessageDate(const QString& message)>;

// The window's box for a shot-date message: the text, OK, the check box; Esc reported.
ReponseMessageDate BoiteMessageDate(const QString& message);

class MessagesRenommage : public Dialogues {
public:
    MessagesRenommage(Dialogues& dialogues, MontreMessageDate montre)
        : dialogues_(dialogues), montre_(std::move(montre)) {}

    bool demandeOuiNon(const QString& question) override;
    void affiche(const QString& message, IconeMessage icone) override;

    // The user chose to stop the run (Esc, then Yes).
    bool arretDemande() const { return arretDemande_; }
    // The shot-date messages not shown after "Ne plus afficher pendant ce renommage", one per file.
    int nonAffiches() const { return nonAffiches_; }
    // The report's closing line for them; empty when none.
    QString ligneNonAffiches() const;

private:
    Dialogues& dialogues_;
    MontreMessageDate montre_;
    QSet<QString> vus_; // the messages of the run so far: one per file, its path in the text
    bool masques_ = false;
    bool arretDemande_ = false;
    int nonAffiches_ = 0;
};

} // namespace kalvimbra
