// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scripted stand-ins for the dialogs and the progress of a long operation: they record what was
// asked and shown, and answer as the test told them.

#include "engine/dialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kalvimbra::test {

class DialoguesFactices : public Dialogues {
public:
    struct Echange {
        bool estQuestion = false;
        QString texte;
        IconeMessage icone = IconeMessage::Aucune; // Question for a question
        bool reponse = false;                      // the answer given to a question
    };

    // Answers, in order, to the next questions; once they run out, `reponseParDefaut`.
    std::deque<bool> reponses;
    bool reponseParDefaut = false;
    // Called at each question or message, before it is recorded (to change the world meanwhile).
    std::function<void(const Echange&)> pendantDialogue;

    bool demandeOuiNon(const QString& question) override;
    void affiche(const QString& message, IconeMessage icone) override;

    const std::vector<Echange>& echanges() const { return echanges_; }
    std::vector<QString> questions() const;
    std::vector<QString> messages() const;            // texts of the messages, in order
    std::vector<IconeMessage> iconesMessages() const; // their icons, in the same order
    void efface() { echanges_.clear(); }

private:
    std::vector<Echange> echanges_;
};

class ProgressionFactice : public Progression {
public:
    // arretDemande() answers true once `arretApres` files are done (never when empty).
    std::optional<int> arretApres;

    // Called when the run reports that its files are processed.
    std::function<void(const ResultatRenommage&)> pendantFichiersTraites;

    void avance(int faits, int total) override;
    bool arretDemande() override;
    void fichiersTraites(const ResultatRenommage& resultat) override;

    const std::vector<std::pair<int, int>>& etapes() const { return etapes_; }
    int appelsFichiersTraites() const { return appelsFichiersTraites_; }

private:
    std::vector<std::pair<int, int>> etapes_;
    int appelsFichiersTraites_ = 0;
};

} // namespace kalvimbra::test
