// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the movie header's creation time of a video is taken: as a UTC time, what phones write,
// shown in the computer's local time (the default); or as the local time of the camera that wrote
// it, kept as it is. The creation date items that carry their own offset are never converted.
// Each choice with the word of kalvimbra-cli's --video-time, which Kalvimbra.conf keeps too.

#include <QStringView>
#include <array>
#include <optional>

namespace kalvimbra {

enum class HeureFilm { Utc, Locale };

struct SensHeureFilm {
    HeureFilm heure;
    const char16_t* mot; // kalvimbra-cli rename --video-time, and the value in Kalvimbra.conf
};

// The first is the default.
inline constexpr std::array<SensHeureFilm, 2> kHeuresFilm = {{
    {HeureFilm::Utc, u"utc"},
    {HeureFilm::Locale, u"local"},
}};

// The choice of a word (exact); none for another word.
std::optional<HeureFilm> HeureFilmDuMot(QStringView mot);
QStringView MotHeureFilm(HeureFilm heure);

} // namespace kalvimbra
