// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The number conversions of the EXIF reader's texts.

#include <QString>
#include <QStringView>
#include <optional>

namespace kalvimbra::exif {

// The patterns "0", "0.0" and "0.000": the value rounded to `decimales` decimals (0, 1 or 3) with
// halves going away from zero, written with the given decimal point and a leading "-" when the
// rounded value is negative (a value that rounds to zero has no sign). Nothing for an infinite or
// undefined value.
std::optional<QString> FormatNombre(double valeur, int decimales, QStringView pointDecimal);

// The nearest 32-bit integer, halves going to the even neighbour; nothing outside the range of
// qint32 or for an undefined value.
std::optional<qint32> ArrondiPair(double valeur);

// The same, saturated to the limits of qint32; 0 for an undefined value.
qint32 ArrondiPairSature(double valeur);

// The decimal number at the start of the text, "." as decimal point: leading spaces and tabs, an
// optional sign, digits, optionally "." and digits. 0 when the text does not begin with a number;
// an infinite value when the digits overflow a double.
double NombreEnTete(QStringView texte);

} // namespace kalvimbra::exif
