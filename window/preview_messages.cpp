// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/preview_messages.h"

namespace kalvimbra {

// Passes the preview's messages on to the wrapped dialogues, each text at most once until
// avantApercu, called before each preview, forgets the shown ones on a new selection, another path
// or a changed file state.
void MessagesApercu::avantApercu(const QString& chemin, bool nouvelleSelection) {
    const EtatFichier etat = EtatDuFichier(chemin);
    if (nouvelleSelection || chemin != chemin_ || !(etat == etat_))
        montres_.clear();
    chemin_ = chemin;
    etat_ = etat;
}

bool MessagesApercu::demandeOuiNon(const QString& question) {
    return dialogues_.demandeOuiNon(question);
}

void MessagesApercu::affiche(const QString& message, IconeMessage icone) {
    if (montres_.contains(message))
        return;
    montres_.insert(message);
    dialogues_.affiche(message, icone);
}

} // namespace kalvimbra
