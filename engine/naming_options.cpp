// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/naming_options.h"

#include <QRegularExpression>
#include <cstdlib>

namespace kalvimbra {

// Parses a signed clock shift into seconds and formats seconds back into text the parser accepts,
// up to 99,999 hours.
std::optional<qint64> DecalageDepuisTexte(QStringView texte) {
    static const QRegularExpression forme(
        QStringLiteral("^([+-]?)([0-9]{1,5}):([0-5][0-9])(?::([0-5][0-9]))?$"));
    const QRegularExpressionMatch trouve = forme.match(texte.trimmed().toString());
    if (!trouve.hasMatch())
        return std::nullopt;
    // Omitted seconds capture an empty view, which converts to 0: "-01:30" sums to 5400, then the
    // sign makes it -5400.
    const qint64 secondes = trouve.capturedView(2).toLongLong() * 3600 +
                            trouve.capturedView(3).toLongLong() * 60 +
                            trouve.capturedView(4).toLongLong();
    return trouve.capturedView(1) == u"-" ? -secondes : secondes;
}

QString TexteDecalage(qint64 secondes) {
    // Splitting the absolute value keeps every part non-negative; -45 gives "-00:00:45", its sign
    // taken from secondes.
    const qint64 valeur = std::llabs(secondes);
    return QStringLiteral("%1%2:%3:%4")
        .arg(QChar(secondes < 0 ? u'-' : u'+'))
        .arg(valeur / 3600, 2, 10, QChar(u'0'))
        .arg(valeur / 60 % 60, 2, 10, QChar(u'0'))
        .arg(valeur % 60, 2, 10, QChar(u'0'));
}

} // namespace kalvimbra
