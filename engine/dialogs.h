// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two seams of a long operation: the questions and messages shown to the user, and the
// progress. The window implements them with QMessageBox and a progress dialog, the terminal with
// its streams, the tests with scripted fakes.

#include <QString>

namespace kalvimbra {

struct ResultatRenommage;

enum class IconeMessage { Aucune, Question, Information, Avertissement, Erreur };

class Dialogues {
public:
    virtual ~Dialogues() = default;
    // A question with Yes and No and the question icon; true for Yes.
    virtual bool demandeOuiNon(const QString& question) = 0;
    // A message with OK alone; returns when the user has closed it.
    virtual void affiche(const QString& message, IconeMessage icone) = 0;
};

class Progression {
public:
    virtual ~Progression() = default;
    virtual void avance(int faits, int total) = 0;
    // True when the user asked to stop: the run ends after the current file.
    virtual bool arretDemande() = 0;
    // Each report line as the run adds it, in order: the lines of ResultatRenommage::rapport.
    virtual void ligneRapport(const QString& /*ligne*/) {}
    // In a dry run, each message the run would show in a box, in its place among the lines.
    virtual void messageSimulation(const QString& /*message*/) {}
    // Once per run that started (`lance`), when no file is left to process (the run may have
    // stopped early) and before the run's closing message: the report is complete.
    virtual void fichiersTraites(const ResultatRenommage& /*resultat*/) {}
};

// A progress that shows nothing and never stops.
class SansProgression : public Progression {
public:
    void avance(int, int) override {}
    bool arretDemande() override { return false; }
};

} // namespace kalvimbra
