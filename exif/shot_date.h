// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stored shot date of a file, as text, and where it came from: EXIF DateTimeOriginal
// (0x9003) first, DateTimeDigitized (0x9004) when the first is missing, blank, "?" or all zeros;
// and only when the file has neither, the date its container holds elsewhere (XMP, IPTC, a
// movie's dates), each in its own local time.

#include "exif/shot_date_source.h"
#include "support/byte_source.h"

#include <QString>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kalvimbra {

class IniFile;

struct TexteCliche {
    QString texte; // as stored ("YYYY:MM:DD HH:MM:SS" when well formed); empty when none
    SourceDateCliche source = SourceDateCliche::Aucune;
};

// The texts of tags read beside the shot date: tag, MetaInfo's text ("?" for a missing tag).
using TextesBalises = std::vector<std::pair<qint32, QString>>;

// The choice between the two EXIF texts as MetaInfo gives them ("?" for a missing tag). When
// neither is a date, the first one present is kept, so that its message tells what it holds.
TexteCliche ChoisitDateExif(const QString& original, const QString& numerisation);

// The shot date of the open file `fichier` (named `nom` in messages), its EXIF values shown by
// the display rules `regles`; in the same reading, the texts of `autresTags` into `autresTextes`
// (when given), which the name templates read.
TexteCliche LitTexteCliche(const QString& nom, SourceOctets& fichier,
                           const std::shared_ptr<const IniFile>& regles,
                           std::span<const qint32> autresTags = {},
                           TextesBalises* autresTextes = nullptr);

} // namespace kalvimbra
