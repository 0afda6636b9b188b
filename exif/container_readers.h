// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reader of each container, as the table of containers.cpp lists them (see containers.h).

#include "exif/containers.h"

namespace kalvimbra::exif {

// JPEG, and whatever is not recognised: the block wherever "Exif" and a zero byte first occur in
// the first 4096 bytes.
BlocTiff BlocTiffJpeg(QByteArrayView debut, SourceOctets& source);
// The XMP packet (APP1) and the IPTC records (APP13) of the segments before the image data.
std::optional<DateHorsExif> DateHorsExifJpeg(QByteArrayView debut, SourceOctets& source);
// The same for a JPEG stream that begins at `base` of the file (RAF's preview), `tete` its first
// bytes.
BlocTiff BlocTiffJpegA(SourceOctets& source, qint64 base);
std::optional<DateHorsExif> DateHorsExifJpegA(QByteArrayView tete, SourceOctets& source,
                                              qint64 base);

// TIFF and TIFF-based raw; the XMP packet of IFD0's tag 700.
bool EstTiff(QByteArrayView debut);
BlocTiff BlocTiffTiff(QByteArrayView debut, SourceOctets& source);
std::optional<DateHorsExif> DateHorsExifTiff(QByteArrayView debut, SourceOctets& source);

bool EstPng(QByteArrayView debut);
BlocTiff BlocTiffPng(QByteArrayView debut, SourceOctets& source);
std::optional<DateHorsExif> DateHorsExifPng(QByteArrayView debut, SourceOctets& source);

bool EstWebP(QByteArrayView debut);
BlocTiff BlocTiffWebP(QByteArrayView debut, SourceOctets& source);
std::optional<DateHorsExif> DateHorsExifWebP(QByteArrayView debut, SourceOctets& source);

bool EstRaf(QByteArrayView debut);
BlocTiff BlocTiffRaf(QByteArrayView debut, SourceOctets& source);
std::optional<DateHorsExif> DateHorsExifRaf(QByteArrayView debut, SourceOctets& source);

bool EstMrw(QByteArrayView debut);
BlocTiff BlocTiffMrw(QByteArrayView debut, SourceOctets& source);

// The ISO base media files (exif/bmff_metadata.h): HEIF, HEIC, HIF and AVIF; CR3; JPEG XL in its
// container; the movies (MP4, MOV, M4V, 3GP, 3G2), whose date is their creation date item's text
// in its own local time, or their movie header's time in UTC (SourceDateCliche::EnTeteFilm).
bool EstHeif(QByteArrayView debut);
bool EstCr3(QByteArrayView debut);
bool EstJpegXl(QByteArrayView debut);
bool EstFilm(QByteArrayView debut);
BlocTiff BlocTiffHeif(QByteArrayView debut, SourceOctets& source);
BlocTiff BlocTiffCr3(QByteArrayView debut, SourceOctets& source);
BlocTiff BlocTiffJpegXl(QByteArrayView debut, SourceOctets& source);
BlocTiff BlocTiffFilm(QByteArrayView debut, SourceOctets& source);
std::optional<DateHorsExif> DateDuFilm(QByteArrayView debut, SourceOctets& source);
// The XMP packet of a HEIF file (its "mime" item), a CR3 or a JPEG XL file; empty when none.
QByteArray XmpBmff(QByteArrayView debut, SourceOctets& source);
// The date of that XMP packet (xmp_date.h), for a HEIF, CR3 or JPEG XL file without EXIF date.
std::optional<DateHorsExif> DateHorsExifBmff(QByteArrayView debut, SourceOctets& source);

// Numbers of 4 and 2 bytes at `position`, big- or little-endian, which the caller has checked
// lie in `octets`.
quint32 Lit32Be(QByteArrayView octets, qint64 position);
quint32 Lit32Le(QByteArrayView octets, qint64 position);
quint16 Lit16Be(QByteArrayView octets, qint64 position);
quint16 Lit16Le(QByteArrayView octets, qint64 position);

// A bounded block that a container holds at [position, position + longueur) of the file: its
// bytes, from `debut` when they lie there, from the file otherwise; at most `plafond` of them.
QByteArray BlocDuFichier(QByteArrayView debut, SourceOctets& source, qint64 position,
                         qint64 longueur, qint64 plafond);

// The EXIF bytes of a container's chunk: a TIFF header, with or without "Exif" 00 00 before it
// (both are written); the header's place in them.
BlocTiff BlocEnMemoire(QByteArray octets);

} // namespace kalvimbra::exif
