// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the ISO base media files hold for the shot date, found through their boxes
// (exif/bmff_boxes.h) and handed over as bytes: the TIFF structure of their EXIF block (from its
// "II"/"MM" header on), their XMP packet, or a movie's creation date.
//
//   HEIF, HEIC, HIF, AVIF:  meta → iinf (the "Exif" item, the "mime" item of type
//                           "application/rdf+xml"), iloc (where their bytes are: in the file,
//                           construction method 0, or in meta's idat, method 1); the Exif item
//                           starts with a 4-byte offset from its 5th byte to the TIFF header.
//   CR3:                    moov → Canon's uuid box → CMT1 (a TIFF structure whose IFD0 is the
//                           photo's IFD0), CMT2 (one whose IFD0 holds the Exif IFD's tags).
//   JPEG XL (container):    the top-level "Exif" box (the same 4-byte offset), the "xml " box.
//   MP4, MOV, M4V, 3GP, 3G2: exif/movie_date.h.
//
// The reading never throws; what it cannot find or that breaks a bound is simply absent.

#include "exif/bmff_boxes.h"
#include "exif/movie_date.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace kalvimbra::bmff {

enum class FamilleBmff { Aucune, Heif, Cr3, JpegXl, Video };

// The family of a file from its first bytes (the first 64 suffice): a "ftyp" box's brands (major
// first, then the compatible ones), JPEG XL's signature box, or, for QuickTime movies written
// without "ftyp", a first box "moov", "mdat", "wide", "free", "skip" or "pnot". Aucune for
// anything else.
FamilleBmff FamilleDuDebut(QByteArrayView debut);

struct MetadonneesBmff {
    FamilleBmff famille = FamilleBmff::Aucune;
    QByteArray tiff;     // the EXIF block's TIFF structure; CR3: CMT1
    QByteArray tiffExif; // CR3: CMT2, a TIFF structure whose IFD0 holds the Exif IFD's tags
    QByteArray xmp;      // the XMP packet
    std::optional<DateFilm> dateFilm; // MP4, MOV, 3GP: the movie's creation date
    qint64 octetsLus = 0;             // bytes read from the file (`debut` not counted)
};

// The metadata of `source`, whose first bytes `debut` may already hold (any number of them, none
// included). The family is that of FamilleDuDebut; nothing is read of a file of none. Without
// `xmpAussi`, the XMP packet is neither looked for nor read (a reading that wants the EXIF date
// first).
MetadonneesBmff LitMetadonneesBmff(SourceOctets& source, QByteArray debut = {},
                                   bool xmpAussi = true);

// The largest JPEG picture that an ISO base media file embeds for showing (CR3: the PRVW box of
// its preview uuid box); empty when there is none.
QByteArray ApercuJpegBmff(SourceOctets& source);

} // namespace kalvimbra::bmff
