// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The INI lookup of "exif.ini", with the meaning of the Windows profile functions
// (GetPrivateProfileStringA): section and key names matched without regard to case, blanks
// (spaces and tabs) around names and values removed, the empty text when the file, the section or
// the key is missing, a value cut to 1023 characters. The file is Windows-1252 text; CR LF, a lone
// CR and a lone LF each end a line. Lines starting with ";" and lines without "=" are ignored,
// as are keys before the first section. When a section or a key occurs twice, the first value
// found wins (sections of the same name are merged in file order).

#include "support/native_path.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

namespace kalvimbra {

class IniFile {
public:
    static constexpr qsizetype LongueurMaxValeur = 1023;

    IniFile() = default;
    static IniFile FromBytes(QByteArrayView octets);
    // The parsed file; an empty one when the path is not a readable file.
    static IniFile FromFile(const CheminNatif& chemin);

    QString Value(QStringView section, QStringView cle) const;
    bool IsEmpty() const { return m_sections.isEmpty(); }

private:
    // Names are kept case-folded (NomReplie), so that a lookup is one hash search whatever the
    // size of the file; a key keeps its first value.
    using Section = QHash<QString, QString>;
    QHash<QString, Section> m_sections;
};

// Leading and trailing spaces and tabs removed.
QStringView SansBlancs(QStringView texte);

} // namespace kalvimbra
