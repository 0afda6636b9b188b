// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JSON Lines for --json: one object per line, its members in the order they are added, the text
// in UTF-8. A file name that is not valid UTF-8 cannot be a JSON string as it is: it is written
// with each byte that is not part of valid UTF-8 as the four characters "\xHH" and each backslash
// doubled, and the member "<key>_escaped": true follows it; reversing the two rules gives back
// the exact bytes. A valid name is written as it is, without the member.

#include <QString>

namespace kalvimbra {

// `texte` as a JSON string, quotes included: '"', '\' and the controls escaped. A character that
// stands for a stray byte of a name (support/native_name.h), or any other lone surrogate, is
// written as U+FFFD: use ObjetJson::nom for names.
QString ChaineJson(const QString& texte);

class ObjetJson {
public:
    ObjetJson& texte(const char* cle, const QString& valeur);
    // A file name or a path, from the program's text of its bytes (see above).
    ObjetJson& nom(const char* cle, const QString& nom);
    ObjetJson& nombre(const char* cle, qint64 valeur);
    ObjetJson& nul(const char* cle);
    // A value already written as JSON (an array, an object).
    ObjetJson& json(const char* cle, const QString& valeur);
    // The object on one line, without its line end.
    QString ligne() const { return QStringLiteral("{") + membres_ + u'}'; }

private:
    ObjetJson& membre(const char* cle, const QString& valeurJson);

    QString membres_;
};

} // namespace kalvimbra
