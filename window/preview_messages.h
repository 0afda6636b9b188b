// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shot-date messages of the preview. The example is refreshed at every change of the template
// while the user types; a photo whose date cannot be read would otherwise show its message at each
// refresh, and the modal box would swallow the keys typed meanwhile. Each message is shown once
// for the file selected: again when the file is selected again or changes on disk.

#include "engine/dialogs.h"
#include "support/file_state.h"

#include <QSet>
#include <QString>

namespace kalvimbra {

class MessagesApercu : public Dialogues {
public:
    explicit MessagesApercu(Dialogues& dialogues) : dialogues_(dialogues) {}

    // Before each preview of the file at `chemin`. `nouvelleSelection`: the user has just selected
    // it (a click, the keyboard, a folder opened), so its messages are shown again.
    void avantApercu(const QString& chemin, bool nouvelleSelection);

    bool demandeOuiNon(const QString& question) override;
    void affiche(const QString& message, IconeMessage icone) override;

private:
    Dialogues& dialogues_;
    QString chemin_;
    EtatFichier etat_;
    QSet<QString> montres_;
};

} // namespace kalvimbra
