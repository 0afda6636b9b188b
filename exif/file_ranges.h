#pragma once

// The bytes of a TIFF structure that spreads over a whole file (a TIFF or raw file: IFD0 may sit
// after megabytes of pixels), read by position as the reading asks for them. The file's first
// bytes, already read, serve first; what lies elsewhere is read from the file once and kept.
//
// Bounds, so that a hostile file can make the reading neither take memory nor read without end:
// one range is at most PlageMax bytes (an IFD of 65,535 entries holds 786,422), a value read for
// its text at most ValeurMax (a longer one is cut, as a value cut by the end of a JPEG's window),
// one reading reads at most LectureMax bytes in all and hands at most LectureMax bytes of values
// to be decoded; past that, ranges and values come back empty, as past the end of the file.

#include "support/byte_source.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace kalvimbra::exif {

class PlagesFichier {
public:
    static constexpr qint64 PlageMax = qint64(1) << 20;
    static constexpr qint64 ValeurMax = qint64(1) << 16;
    static constexpr qint64 LectureMax = qint64(4) << 20;
    // Ranges under this size are read as this much, so that neighbouring values cost one read.
    static constexpr qint64 LectureMin = 4096;

    PlagesFichier(SourceOctets& source, QByteArray debut);

    // The bytes of [position, position + n) of the file, fewer at its end or past the bounds,
    // none for a negative position. The view lives as long as this object.
    QByteArrayView plage(qint64 position, qint64 n);
    // The same for the bytes of a value to decode: at most ValeurMax, within the values' budget.
    QByteArrayView valeur(qint64 position, qint64 n);
    qint64 octetsLus() const { return lus_; }

private:
    struct Morceau {
        qint64 position;
        QByteArray octets;
    };

    SourceOctets& source_;
    std::vector<Morceau> morceaux_;
    qint64 lus_ = 0;
    qint64 valeurs_ = 0;
};

} // namespace kalvimbra::exif
