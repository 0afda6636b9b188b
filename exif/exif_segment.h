// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the reader looks when the first 4096 bytes of a JPEG file do not hold all it needs: the
// whole APP1 "Exif" segment, found by its place in the file's marker structure.
//
//   FF D8 | FF mm  length (2, big-endian, counting itself)  payload | FF mm ... | FF DA ...
//   APP1 Exif: FF E1  length  "Exif" 00 00  TIFF header ...
//
// The rules, chosen so that a hostile file can make the reading neither read without end nor
// loop:
// - Only a file that starts with FF D8 is looked at.
// - When "Exif" and a zero byte occur in the window, they are the segment only if FF E1 and its
//   length field come right before them; the rest of the segment is read when that length says
//   it runs past the window (a segment holds at most 65,533 bytes after its length field).
// - Otherwise the markers are walked from byte 2, segment by segment by their length fields, up
//   to the first APP1 segment whose payload begins with "Exif" and a zero byte. The walk stops,
//   with nothing found, at the start of scan (FF DA), at the end of the image (FF D9), at a byte
//   that is not a marker, at a marker without a length (FF 01, FF D0 to FF D8, a fill byte FF),
//   at a length field below 2, at the end of the file, after 4096 segments, or at a segment
//   that starts at or beyond 256 MiB (4096 segments of the largest size).
// The bytes of the file past the window are read by position: the header of each segment walked
// (9 bytes), then the Exif segment itself (at most 65,533 bytes). However long the walk, the
// memory it takes stays that of one segment, and its work one small read per segment: real
// files whose Exif segment comes after large ICC profiles, extended XMP or Photoshop blocks
// (past 1 MiB, or after more than 64 segments) are read, and a hostile one costs at most 4096
// reads of 9 bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace kalvimbra::exif {

// The first `nombreOctets` bytes of the file being read: fewer at its end, none on failure.
using LectureDebut = std::function<QByteArray(qint64 nombreOctets)>;

// `nombreOctets` bytes of the file being read from `position`: fewer at its end, none on failure.
using LectureA = std::function<QByteArray(qint64 position, qint64 nombreOctets)>;

inline constexpr qint64 TailleFenetre = 4096;
inline constexpr int SegmentsParcourusMax = 4096;
inline constexpr qint64 DebutSegmentMax = qint64(256) << 20;

// The bytes of the file's APP1 Exif segment from its "Exif" on, as far as the file holds them,
// when the rules above find one that reaches past `fenetre` (the file's first bytes as read, at
// most TailleFenetre of them); nothing otherwise. `fenetre` shorter than TailleFenetre is the
// whole file.
std::optional<QByteArray> SegmentExifAuDela(QByteArrayView fenetre, const LectureA& lit);

} // namespace kalvimbra::exif
