#pragma once

// JPEG bytes with an EXIF block, built in code for the tests of the shot date.

#include <QByteArray>
#include <utility>
#include <vector>

namespace kalvimbra::test {

// SOI, an APP1 "Exif" segment (little-endian TIFF: IFD0 holding only the Exif sub-IFD pointer,
// then the sub-IFD with one ASCII entry per pair: tag and the exact value bytes, terminator
// included as given), EOI.
QByteArray JpegAvecExif(const std::vector<std::pair<quint16, QByteArray>>& etiquettesAscii);

// A JPEG whose DateTimeDigitized (0x9004) holds `date` followed by its zero terminator.
QByteArray JpegAvecDateNumerisation(const QByteArray& date);

} // namespace kalvimbra::test
