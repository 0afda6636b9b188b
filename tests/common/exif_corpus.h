// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// EXIF samples built with the block builder, in both byte orders: every data type, every special
// tag, value faults, a data type 13, an IFD0 without ExifOffset, bare and inside JPEG files
// written by Qt. The seed corpus of the fuzz targets, and the samples of the tests that compare
// two readings.

#include "common/exif_builder.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace kalvimbra::test {

struct Graine {
    QString nom;
    QByteArray octets;
    quint8 statut; // the status a reading gives
};

std::vector<Graine> Graines();

// JPEG files whose shot date (DateTimeDigitized, or DateTimeOriginal when `originale`) lies past
// the first 4096 bytes, in the ways real photos put it there:
// the APP1 Exif segment after an APP13 (Photoshop, IPTC) segment of 10 KB;
QByteArray JpegExifApresApp13(const QByteArray& date, Ordre ordre = Ordre::Intel,
                              bool originale = false);
// the Exif sub-IFD behind a MakerNote of 20 KB stored with IFD0's values;
QByteArray JpegSousIfdApresMakerNote(const QByteArray& date, Ordre ordre = Ordre::Intel);
// the sub-IFD in the window, the date's 20 bytes stored behind its MakerNote of 20 KB.
QByteArray JpegDateApresMakerNote(const QByteArray& date, Ordre ordre = Ordre::Intel);

// Samples that the first 4096 bytes do not answer in full, each with the status a reading gives:
// those above, an Exif segment straddling byte 4096, length fields that lie, and chains of
// segments that stop before any Exif segment.
std::vector<Graine> GrainesAuDelaDeLaFenetre();

} // namespace kalvimbra::test
