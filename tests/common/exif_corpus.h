#pragma once

// EXIF samples built with the block builder, in both byte orders: every data type, every special
// tag, value faults, a data type 13, an IFD0 without ExifOffset, bare and inside JPEG files
// written by Qt. The seed corpus of the fuzz targets, and the samples of the tests that compare
// two readings.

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

} // namespace kalvimbra::test
