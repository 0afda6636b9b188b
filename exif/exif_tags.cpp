// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/exif_tags.h"

#include <algorithm>

namespace kalvimbra {

// Turns a tag written as text into its number. BaliseDonnee tries NumeroBalise first and scans the
// catalogue only when that gives nothing, so text that reads as a number is returned even when the
// catalogue does not list it.
std::optional<qint32> NumeroBalise(const QString& texte) {
    bool lu = false;
    qint32 numero = 0;
    if (texte.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        numero = texte.mid(2).toInt(&lu, 16);
    else
        numero = texte.toInt(&lu, 10);
    // toInt accepts a sign and surrounding blanks; a tag number is plain digits.
    const bool chiffresSeuls =
        !texte.isEmpty() && std::none_of(texte.begin(), texte.end(), [](QChar c) {
            return c.isSpace() || c == u'+' || c == u'-';
        });
    // "0x" alone stops here: its empty remainder leaves lu false. "0x9003" passes as 36867.
    if (!lu || !chiffresSeuls || numero < 0 || numero > 0xFFFF)
        return std::nullopt;
    return numero;
}

std::optional<qint32> BaliseDonnee(const QString& texte) {
    if (const std::optional<qint32> numero = NumeroBalise(texte))
        return numero;
    for (const ExifTagName& balise : ExifTagCatalogue)
        if (QStringView(texte).compare(balise.name, Qt::CaseInsensitive) == 0)
            return balise.id;
    return std::nullopt;
}

} // namespace kalvimbra
