// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonctions_ConversionAsciiAnsi: code tables and the conversion of a text through one of them,
// plus the project's one Windows-1252 codec, used by every text file the program reads or writes.

#include <QByteArray>
#include <QString>
#include <array>

namespace kalvimbra {

using TableCodes = std::array<quint16, 256>;

// Built on first use and never changed afterwards; the batch undo file's table. The identity and
// EBCDIC tables, which no program uses, are in kept/code_tables.h.
const TableCodes& TableAnsiAscii(); // Windows-1252 code -> code page 850 code

// Each character taken as its Windows-1252 code ("?" when 1252 lacks it), mapped through the
// table, and turned back into the character of that 1252 code: written with EncodeWindows1252,
// the result gives exactly the table's bytes.
QString ConvertitTexte(const QString& texte, const TableCodes& table);

// Windows-1252 <-> UTF-16. Every byte decodes to one character (0x81, 0x8D, 0x8F, 0x90 and 0x9D,
// unassigned, to the C1 controls of the same value) and encodes back to the same byte; a
// character that Windows-1252 lacks encodes as "?".
QString DecodeWindows1252(QByteArrayView octets);
QByteArray EncodeWindows1252(const QString& texte);
bool RepresentableEnWindows1252(QChar caractere);

} // namespace kalvimbra
