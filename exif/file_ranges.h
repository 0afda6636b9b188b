// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes of a TIFF structure that spreads over a whole file (a TIFF or raw file: IFD0 may sit
// after megabytes of pixels), read by position as the reading asks for them. The file's first
// bytes, already read, serve first; what lies elsewhere is read from the file once and kept.
//
// Bounds, so that a hostile file can make the reading neither take memory nor read without end:
// a range of the structure (a header, an IFD) is at most PlageMax bytes (an IFD of 65,535
// entries holds 786,422) and is read rounded up to LectureMin; a value is read as it is, at most
// ValeurMax bytes of it (a longer one is cut, as a value cut by the end of a JPEG's window), and
// the values of one reading take at most ValeursMax bytes in all, every entry of the structure
// counted whether it is decoded or not (so that reading one tag answers as the full reading
// does); past that, values come back empty, as past the end of the file. One reading thus reads
// at most the first bytes, two IFDs and ValeursMax bytes of values: under 6 MiB.

#include "support/byte_source.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace kalvimbra::exif {

class PlagesFichier {
public:
    static constexpr qint64 PlageMax = qint64(1) << 20;
    static constexpr qint64 ValeurMax = qint64(1) << 16;
    static constexpr qint64 ValeursMax = qint64(4) << 20;
    // Ranges of the structure under this size are read as this much, so that the values that
    // follow an IFD cost no read of their own.
    static constexpr qint64 LectureMin = 4096;

    PlagesFichier(SourceOctets& source, QByteArray debut);

    // The bytes of [position, position + n) of the file, fewer at its end or past PlageMax, none
    // for a negative position. The view lives as long as this object.
    QByteArrayView plage(qint64 position, qint64 n);
    // The part of a value of `n` bytes that may be read: at most ValeurMax, within what is left
    // of ValeursMax, which it takes.
    qint64 reserveValeur(qint64 n);
    // The bytes of a value whose size was reserved.
    QByteArrayView valeur(qint64 position, qint64 reserve);
    qint64 octetsLus() const { return lus_; }

private:
    struct Morceau {
        qint64 position;
        QByteArray octets;
    };
    QByteArrayView lit(qint64 position, qint64 n, qint64 arrondi);

    SourceOctets& source_;
    std::vector<Morceau> morceaux_;
    qint64 lus_ = 0;
    qint64 valeurs_ = 0;
};

} // namespace kalvimbra::exif
