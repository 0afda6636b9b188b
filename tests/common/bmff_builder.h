// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds ISO base media files for the tests, box by box: HEIF pictures with an Exif item and an
// XMP item, CR3 files with their Canon boxes and preview, JPEG XL containers, and movies with
// their header and creation date items. Sizes are written big-endian, as the format wants.

#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <vector>

namespace kalvimbra::test {

QByteArray Gros16(quint16 valeur);
QByteArray Gros32(quint32 valeur);
QByteArray Gros64(quint64 valeur);

// A box: size (4 bytes), type, payload.
QByteArray Boite(const char (&type)[5], const QByteArray& contenu);
// A box whose size is the 64-bit large size (size field 1).
QByteArray GrandeBoite(const char (&type)[5], const QByteArray& contenu);
// A full box: version and flags come first in its payload.
QByteArray BoitePleine(const char (&type)[5], quint8 version, const QByteArray& contenu);
// A "uuid" box of the 16 bytes `uuid`.
QByteArray BoiteUuid(const QByteArray& uuid, const QByteArray& contenu);
QByteArray Ftyp(const QByteArray& majeure, const std::vector<QByteArray>& compatibles = {});

// The Exif item's bytes: the 4-byte offset, "Exif" 00 00, the TIFF structure.
QByteArray BlocExifHeif(const QByteArray& tiff);

// A HEIF picture: ftyp, meta (hdlr, pitm 1, iinf, iloc, [iref], [idat]), mdat. Item 1 is the
// picture ("hvc1", a few bytes), item 2 the Exif item (absent when `tiff` is empty), item 3 the
// XMP packet (absent when empty).
struct ReglagesHeif {
    QByteArray tiff;
    QByteArray xmp;
    quint8 versionIloc = 1;
    int tailleOffset = 4;        // bytes of the extent offsets: 0, 4 or 8
    int tailleBase = 0;          // of the base offset: 0, 4 or 8 (the offset is split between them)
    bool dansIdat = false;       // construction method 1
    int etendues = 1;            // the Exif item cut into that many extents
    bool exifAvantAutre = false; // an earlier Exif item that describes no picture (item 4)
    const char* marque = "heic";
};
QByteArray Heif(const ReglagesHeif& reglages);

// A CR3 file: ftyp "crx ", moov (Canon's uuid box with CMT1 and CMT2), the preview uuid box with
// its PRVW box around `jpeg` (absent when empty), mdat.
QByteArray Cr3(const QByteArray& cmt1, const QByteArray& cmt2, const QByteArray& jpeg = {});

// A JPEG XL container: signature box, ftyp "jxl ", jxll, the Exif box, the xml box, jxlc.
QByteArray JpegXl(const QByteArray& tiff, const QByteArray& xmp = {});

// A movie: ftyp, mdat of `remplissage` bytes (its large size when `grandMdat`), then moov
// (mvhd of the seconds since 1904 in version 0 or 1, a trak, then the date items asked for).
struct ReglagesFilm {
    quint64 secondes1904 = 0;
    quint8 versionMvhd = 0;
    QByteArray creationDateMeta;     // com.apple.quicktime.creationdate in moov/meta
    QByteArray creationDateUdtaMeta; // the same in moov/udta/meta
    QByteArray jourUdtaMeta;         // ©day in moov/udta/meta/ilst
    QByteArray jourUdta;             // moov/udta's own ©day
    qint64 remplissage = 64;
    bool grandMdat = false;
    bool sansFtyp = false;
    const char* marque = "qt  ";
};
QByteArray Film(const ReglagesFilm& reglages);
// Seconds since 1904-01-01 00:00:00 UTC of a UTC date-time.
quint64 Secondes1904(const QDateTime& utc);

} // namespace kalvimbra::test
