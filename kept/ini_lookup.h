// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One lookup in an INI file, as GetPrivateProfileStringA with an empty default. No program calls
// it: the EXIF reader parses exif.ini once (IniFile, support/ini_file.h) and looks its keys up
// there. Kept, with its tests, for its documented behaviour.

#include <QString>
#include <QStringView>

namespace kalvimbra {

QString LitValeurIni(const QString& chemin, QStringView section, QStringView cle);

} // namespace kalvimbra
