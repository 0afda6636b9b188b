// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/sort_orders.h"

#include "support/text.h"

namespace kalvimbra {

// Searches the table of sort orders by enum value, command word or saved text; an enum value
// without an entry falls back to the first, while the text lookups return nullopt.
const OrdreTri& OrdreDe(TriFichiers tri) {
    for (const OrdreTri& ordre : kOrdresTri)
        if (ordre.tri == tri)
            return ordre;
    return kOrdresTri.front();
}

std::optional<TriFichiers> TriDuMotCli(QStringView mot) {
    for (const OrdreTri& ordre : kOrdresTri)
        if (mot == QStringView(ordre.motCli))
            return ordre.tri;
    return std::nullopt;
}

std::optional<TriFichiers> TriDuTexteSauve(const QString& texte) {
    // Folded once, then compared with each entry folded the same way.
    const QString cherche = MajusculesSimples(texte);
    for (const OrdreTri& ordre : kOrdresTri)
        if (MajusculesSimples(QString::fromUtf16(ordre.texteSauve)) == cherche)
            return ordre.tri;
    return std::nullopt;
}

} // namespace kalvimbra
