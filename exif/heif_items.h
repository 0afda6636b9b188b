// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The items of a HEIF file (HEIC, HIF, AVIF) that hold its metadata: the "Exif" item and the XMP
// packet (a "mime" item of content type "application/rdf+xml"), found through the top-level
// "meta" box:
//
//   meta (version, flags) → hdlr, pitm (the primary item), iinf (one infe per item: its number
//   and type), iloc (where each item's bytes are), iref (cdsc: the item that describes another),
//   idat (bytes of items built with construction method 1)
//   iloc: version 0, 1 or 2; offset, length, base offset and index sizes of 0, 4 or 8 bytes;
//   construction method 0 (bytes in the file) or 1 (in idat); extents joined in order.
//
// When the file has several Exif items, the one that describes the primary item is taken, else the
// first.

#include "exif/bmff_boxes.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kalvimbra::bmff {

struct ElementsHeif {
    QByteArray tiff; // the TIFF structure of the Exif item, from its header on
    QByteArray xmp;  // the XMP packet
};

// Without `xmpAussi`, the XMP item is not read.
ElementsHeif LitElementsHeif(LecteurBoites& lecteur, bool xmpAussi = true);

// The TIFF structure of an Exif item or box: a 4-byte big-endian offset, then that many bytes
// (usually "Exif" 00 00), then the TIFF header. An offset that leads past the block gives nothing;
// one that misses an "Exif" 00 00 standing right before the header is mended.
QByteArray TiffDeBlocExif(QByteArrayView bloc);

} // namespace kalvimbra::bmff
