// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/ini_lookup.h"

#include "support/ini_file.h"

namespace kalvimbra {

// Builds an IniFile from the path on each call and keeps nothing between lookups.
QString LitValeurIni(const QString& chemin, QStringView section, QStringView cle) {
    return IniFile::FromFile(CheminNatif::depuisTexte(chemin)).Value(section, cle);
}

} // namespace kalvimbra
