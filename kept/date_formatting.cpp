// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/date_formatting.h"

#include "engine/date_picture.h"
#include "support/locale.h"

namespace kalvimbra {

// Builds the picture from its pattern at each call, then writes the date with the user locale's
// settings.
QString FormateDateHeure(const QDateTime& dateHeure, const QString& motif) {
    return ImageDateHeure(motif).ecrit(dateHeure, ReglagesRegionaux(LocaleUtilisateur()));
}

} // namespace kalvimbra
