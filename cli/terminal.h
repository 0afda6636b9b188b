// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The terminal seen by kalvimbra-cli: three streams and whether the input is a person at a
// keyboard. The executable gives the process's own streams; the tests give buffers.

#include "cli/progress_line.h"
#include "engine/dialogs.h"

#include <QIODevice>
#include <QString>

namespace kalvimbra {

struct Terminal {
    QIODevice& entree;
    QIODevice& sortie;
    QIODevice& erreurs;
    bool entreeInteractive = false; // standard input is a terminal: questions can be asked
    // Standard error is a terminal: a long run shows its progress line there.
    bool erreursInteractives = false;
    // Standard output is a terminal too: its lines share the screen with the progress line.
    bool sortieInteractive = false;
};

// The text in UTF-8 (each stray byte of a name as itself) with every CR LF (and lone CR) written
// as LF, then flushed.
void EcritTexte(QIODevice& flux, const QString& texte);
// The same, followed by a line end.
void EcritLigne(QIODevice& flux, const QString& ligne);

// A name or a value as one piece of a line of standard output, so that one line is one file and
// no value can pass for a line of the program's own: each control character written as "\n",
// "\r", "\t", "\xHH" for a byte (C0, DEL, and the bytes 0x80 to 0x9F of a name that are not
// valid UTF-8) or "\u00HH" for a C1 character, and the backslash doubled so that the writing reads
// back one way. Other characters, and the other stray bytes of a name, are written as they are.
QString EchappeControles(const QString& texte);

// Questions and messages on the terminal: a question is written to the error stream followed by
// " (o/n) " and answered by a line of the input ("o" or "oui", case ignored, is Yes; anything
// else, or the end of the input, is No). With `ouiATout` every question is Yes without being
// asked; when the input is not a terminal a question is No without reading. Messages go to the
// error stream as they are.
class DialoguesTerminal : public Dialogues {
public:
    DialoguesTerminal(Terminal& terminal, bool ouiATout);
    bool demandeOuiNon(const QString& question) override;
    void affiche(const QString& message, IconeMessage icone) override;
    // A question was answered No (by the user, or for want of a terminal).
    bool reponduNon() const { return reponduNon_; }

private:
    Terminal& terminal_;
    bool ouiATout_;
    bool reponduNon_ = false;
};

// Ctrl-C during a run asks to stop after the current file, so that the undo files and the report
// stay true to what was done; a second Ctrl-C ends the program at once. The handler is in place
// for the object's lifetime only. Given the terminal, a long run also shows its progress line on
// the error stream when that is a terminal (LigneProgression).
class ProgressionTerminal : public Progression {
public:
    ProgressionTerminal();
    explicit ProgressionTerminal(Terminal& terminal);
    ~ProgressionTerminal() override;
    ProgressionTerminal(const ProgressionTerminal&) = delete;
    ProgressionTerminal& operator=(const ProgressionTerminal&) = delete;

    void avance(int faits, int total) override { ligne_.avance(faits, total); }
    bool arretDemande() override;
    // To be erased before anything else is written to the terminal during the run.
    LigneProgression& ligne() { return ligne_; }

private:
    ProgressionTerminal(QIODevice* erreurs, bool erreursInteractives);

    void (*ancienGestionnaire_)(int);
    LigneProgression ligne_;
};

} // namespace kalvimbra
