// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shot date of an XMP packet, and of IPTC records: what a photo holds when its EXIF block has
// no date (an edited or exported picture, a scan), each in its own local time.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kalvimbra::exif {

// The first of exif:DateTimeOriginal, photoshop:DateCreated and xmp:CreateDate that the packet
// holds as a date (an attribute or an element, "YYYY-MM-DD" with "Thh:mm", ":ss", a fraction and
// a time zone or not), as "YYYY:MM:DD HH:MM:SS" in its own local time: the zone is dropped, a
// missing time is midnight. Nothing when none of them holds a date.
std::optional<QString> DateDuPaquetXmp(QByteArrayView paquet);

// IPTC records (the IIM datasets of a Photoshop resource 0x0404): DateCreated (2:55, "CCYYMMDD")
// and TimeCreated (2:60, "HHMMSS" and a zone, dropped), as "YYYY:MM:DD HH:MM:SS"; midnight when
// the time is missing.
std::optional<QString> DateDesEnregistrementsIptc(QByteArrayView enregistrements);

// The IPTC records inside a JPEG's APP13 payload ("Photoshop 3.0" 00, then 8BIM resources).
QByteArrayView IptcDansPhotoshop(QByteArrayView app13);

} // namespace kalvimbra::exif
