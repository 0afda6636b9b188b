// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fake_dialogs.h"

namespace kalvimbra::test {

// Stands in for the user's dialogs and progress display: questions get scripted answers, and each
// exchange or step is recorded for the test to check. Answers are taken from the front of
// `reponses`, then reponseParDefaut serves once it is empty. The optional hooks let a test act in
// the middle of a call.
bool DialoguesFactices::demandeOuiNon(const QString& question) {
    Echange echange{true, question, IconeMessage::Question, reponseParDefaut};
    if (!reponses.empty()) {
        echange.reponse = reponses.front();
        reponses.pop_front();
    }
    if (pendantDialogue)
        pendantDialogue(echange);
    // Recorded after the hook, so questions() called from inside it does not yet list this one.
    echanges_.push_back(echange);
    return echange.reponse;
}

void DialoguesFactices::affiche(const QString& message, IconeMessage icone) {
    Echange echange{false, message, icone, false};
    if (pendantDialogue)
        pendantDialogue(echange);
    echanges_.push_back(echange);
}

std::vector<QString> DialoguesFactices::questions() const {
    std::vector<QString> textes;
    for (const Echange& echange : echanges_) {
        if (echange.estQuestion)
            textes.push_back(echange.texte);
    }
    return textes;
}

std::vector<QString> DialoguesFactices::messages() const {
    std::vector<QString> textes;
    for (const Echange& echange : echanges_) {
        if (!echange.estQuestion)
            textes.push_back(echange.texte);
    }
    return textes;
}

std::vector<IconeMessage> DialoguesFactices::iconesMessages() const {
    std::vector<IconeMessage> icones;
    for (const Echange& echange : echanges_) {
        if (!echange.estQuestion)
            icones.push_back(echange.icone);
    }
    return icones;
}

void ProgressionFactice::avance(int faits, int total) {
    etapes_.emplace_back(faits, total);
}

bool ProgressionFactice::arretDemande() {
    // Looks at the last step alone: with arretApres at 3, the stop is asked from avance(3, 10) on,
    // and not before a first step.
    return arretApres && !etapes_.empty() && etapes_.back().first >= *arretApres;
}

void ProgressionFactice::fichiersTraites(const ResultatRenommage& resultat) {
    // Counted before the hook, which therefore sees its own call included.
    ++appelsFichiersTraites_;
    if (pendantFichiersTraites)
        pendantFichiersTraites(resultat);
}

} // namespace kalvimbra::test
