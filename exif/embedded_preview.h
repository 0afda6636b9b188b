// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The JPEG pictures that raw files embed for showing, for a preview where no image plugin decodes
// the raw data itself:
//   TIFF-based raw (CR2, NEF, ARW, DNG, PEF, RW2, ...): each IFD of the chain from IFD0 and of
//     its SubIFDs (0x014A) that holds JPEGInterchangeFormat (0x0201) and its length (0x0202), or
//     a single JPEG strip (Compression 6 or 7, StripOffsets, StripByteCounts), and RW2's
//     JpgFromRaw (0x002E); the largest is taken.
//   CR3: the PRVW box (bmff_metadata.h). RAF: the JPEG whose position and length its header
//     gives at bytes 84 and 88.
// Every position is checked against the file, at most 16 IFDs are looked at, and the picture
// handed over is at most ApercuMax bytes and starts with FF D8.

#include "support/byte_source.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kalvimbra::exif {

inline constexpr qint64 ApercuMax = qint64(32) << 20;

// The largest embedded JPEG of the file whose first bytes are `debut`; empty when it has none.
QByteArray ApercuJpegIntegre(QByteArrayView debut, SourceOctets& source);

// A HEIF picture (HEIC, HEIF, AVIF): only a HEIF or AVIF image plugin shows it.
bool EstImageHeif(QByteArrayView debut);

} // namespace kalvimbra::exif
