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
