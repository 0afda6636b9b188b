// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The creation date of a movie (MP4, MOV, M4V, 3GP, 3G2), found in its "moov" box by positional
// reads (exif/bmff_boxes.h), in this order:
//   1. the QuickTime creation date item, a text that carries its own time offset
//      ("2021-04-11T15:47:53+0200"): the key "com.apple.quicktime.creationdate" of moov/meta
//      (keys + ilst, as phones write it), the same in moov/udta/meta, then the "©day" item of
//      moov/udta/meta/ilst and moov/udta's own "©day" text. Its date and time are those written,
//      the offset ("Z" among them) dropped.
//   2. the movie header's creation time (mvhd: seconds since 1 January 1904, 32 or 64 bits by
//      the box's version), a UTC time. A zero time is no date.
// A text without a full date and time ("2015") is no date.

#include "exif/bmff_boxes.h"

#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <optional>

namespace kalvimbra::bmff {

enum class OrigineDateFilm {
    CleCreationDate, // com.apple.quicktime.creationdate (moov/meta, or moov/udta/meta)
    JourUdta,        // ©day of moov/udta/meta/ilst or of moov/udta
    EnTeteFilm,      // mvhd's creation time
};

struct DateFilm {
    QDate jour;
    QTime heure;
    bool utc = false; // the fields are a UTC time (mvhd); else the local time as written
    OrigineDateFilm origine = OrigineDateFilm::EnTeteFilm;
};

// The date of the movie whose "moov" box is `moov`.
std::optional<DateFilm> LitDateFilm(LecteurBoites& lecteur, const Boite& moov);

// "YYYY-MM-DDTHH:MM:SS" (a blank in place of "T" too), optional fractions of a second, then an
// optional "Z" or offset (+HH, +HHMM, +HH:MM); blanks and zero bytes around are ignored.
std::optional<DateFilm> DateDuTexte(QByteArrayView texte, OrigineDateFilm origine);
// Seconds since 1904-01-01 00:00:00 UTC; nothing for zero or a date past the year 9999.
std::optional<DateFilm> DateDesSecondes1904(quint64 secondes);

} // namespace kalvimbra::bmff
