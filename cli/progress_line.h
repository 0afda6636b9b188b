// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The progress of a long rename on a terminal: one line on the error stream,
// "Renommage : 4 512 / 10 000", drawn over itself with a carriage return and erased at the end.
// Nothing is written when the stream is not a terminal or when the run is short. Whatever else
// the run writes to the terminal erases the line first, so that it starts a line of its own.

#include "engine/dialogs.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QString>

namespace kalvimbra {

class LigneProgression {
public:
    // Runs of this many files or fewer show no line.
    static constexpr int SeuilFichiers = 300;
    // The line is drawn again at most this often, so that a fast run does not wait on the
    // terminal.
    static constexpr qint64 IntervalleMsParDefaut = 100;

    // No line at all when `flux` is null or is not a terminal.
    LigneProgression(QIODevice* flux, bool terminal, qint64 intervalleMs = IntervalleMsParDefaut);

    // Draws "faits / total"; erases the line once every file is done.
    void avance(int faits, int total);
    // Erases the line when it is shown; the next step draws it again.
    void efface();

    // "Renommage : 4 512 / 10 000": the counts grouped by three with a space.
    static QString Texte(int faits, int total);

private:
    void ecrit(const QString& texte);

    QIODevice* flux_;
    bool terminal_;
    qint64 intervalleMs_;
    QElapsedTimer depuisDessin_;
    qsizetype largeurAffichee_ = 0; // characters of the line on screen, 0 when none is
};

// Questions and messages that erase the progress line before they are written, then go to the
// terminal's own dialogues.
class DialoguesSurLigne : public Dialogues {
public:
    DialoguesSurLigne(Dialogues& dialogues, LigneProgression& ligne)
        : dialogues_(dialogues), ligne_(ligne) {}
    bool demandeOuiNon(const QString& question) override;
    void affiche(const QString& message, IconeMessage icone) override;

private:
    Dialogues& dialogues_;
    LigneProgression& ligne_;
};

} // namespace kalvimbra
