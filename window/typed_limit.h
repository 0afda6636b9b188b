// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text box that takes at most so many characters typed, as a Windows edit box does: the limit
// stops typing and pasting, not the program, so a longer text put in by the program (a line of
// the settings file) stays whole, typing cannot lengthen it, and deleting shortens it.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace kalvimbra {

class LimiteDeSaisie : public QValidator {
    Q_OBJECT

public:
    LimiteDeSaisie(int limite, QObject* parent);

    // Cuts what a change adds beyond the allowance (the characters just before the cursor, where
    // the typed or pasted text ends); the allowance is the limit, or the length of a longer text
    // that the program has put in, while the text is not shortened below it.
    State validate(QString& texte, int& position) const override;

    // Before the program puts in `texte`: its whole length is allowed.
    void admet(const QString& texte) const;

private:
    int limite_;
    mutable qsizetype permis_;
};

// Gives `zone` a limit of `limite` characters typed.
void LimiteLaSaisie(QLineEdit* zone, int limite);

// Puts `texte` whole in `zone`, whatever its typing limit.
void DefinitTexteZone(QLineEdit* zone, const QString& texte);

} // namespace kalvimbra
