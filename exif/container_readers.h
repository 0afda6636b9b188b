#pragma once

// The reader of each container, as the table of containers.cpp lists them (see containers.h).

#include "exif/containers.h"

namespace kalvimbra::exif {

// JPEG, and whatever is not recognised: the block wherever "Exif" and a zero byte first occur in
// the first 4096 bytes.
BlocTiff BlocTiffJpeg(QByteArrayView debut, SourceOctets& source);
// The same for a JPEG stream that begins at `position` of the file (RAF's preview).
BlocTiff BlocTiffJpegA(SourceOctets& source, qint64 position);

bool EstTiff(QByteArrayView debut);
BlocTiff BlocTiffTiff(QByteArrayView debut, SourceOctets& source);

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
