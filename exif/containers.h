// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The containers that hold a photo's metadata, each recognised by the first bytes of the file
// (never by its extension), and the small reader of each: where its TIFF structure lies (the
// EXIF block: IFD0, the Exif sub-IFD), and the shot date it holds elsewhere when that structure
// has none (XMP, IPTC, a movie's dates). A container family is one row of the table in
// containers.cpp; what is not recognised is read as a JPEG is (the block wherever "Exif" and a
// zero byte first occur in the first 4096 bytes), as it always was.
//
// Every reader reads through a SourceOctets, at known positions, each length checked against
// the bytes actually read and bounded; none reads a whole file.

#include "exif/shot_date_source.h"
#include "support/byte_source.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace kalvimbra::exif {

// The first bytes read of every file: the container is told by them, and most blocks lie there.
inline constexpr qint64 TailleDebut = 4096;

enum class Conteneur : quint8 {
    Jpeg, // and whatever is not recognised
    Tiff, // TIFF and the raw files built on it (DNG, CR2, NEF, ARW, ORF, RW2, PEF, ...)
    Png,
    WebP,
    Raf,
    Mrw,
    Heif, // HEIF, HEIC, HIF, AVIF
    Cr3,
    JpegXl, // in its ISO base media container
    Film,   // MP4, MOV, M4V, 3GP, 3G2
};

// Where a container holds its TIFF structure.
struct BlocTiff {
    // Bytes read: the structure's header lies at `entete` in them (none found: no value).
    QByteArray octets;
    std::optional<qint64> entete;
    // The structure spreads over the file (TIFF files): `octets` are the file's first bytes, the
    // structure's offsets count from the file's byte `entete`, and what lies past `octets` is
    // read from the file by position (file_ranges.h).
    bool dansLeFichier = false;
    // `octets` are the first bytes of a JPEG stream that begins at this position of the file:
    // when they do not hold the whole structure, its APP1 Exif segment is read (exif_segment.h).
    std::optional<qint64> debutJpeg;
    // A second structure, in memory, whose entries are read after the first's (CR3: CMT2, the
    // Exif IFD's tags, after CMT1, the photo's IFD0). Its answers come first: of a tag that both
    // hold, the second's entry alone is kept, and its reading's status is the block's.
    QByteArray suite;
};

// A shot date found outside the TIFF structure, as "YYYY:MM:DD HH:MM:SS" in its own local time.
struct DateHorsExif {
    QString texte;
    SourceDateCliche source = SourceDateCliche::Aucune;
};

struct LecteurConteneur {
    Conteneur genre;
    QStringView nom; // "JPEG", "TIFF", ...
    // True when the file's first bytes (at most TailleDebut of them) are this container's.
    bool (*reconnait)(QByteArrayView debut);
    BlocTiff (*blocTiff)(QByteArrayView debut, SourceOctets& source);
    // The shot date held outside the TIFF structure; null when the container holds none.
    std::optional<DateHorsExif> (*dateHorsExif)(QByteArrayView debut, SourceOctets& source);
};

// The reader of a file whose first bytes are `debut`: the first row that recognises them, the
// JPEG reader otherwise.
const LecteurConteneur& LecteurPour(QByteArrayView debut);

} // namespace kalvimbra::exif
