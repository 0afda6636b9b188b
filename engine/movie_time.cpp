// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/movie_time.h"

namespace kalvimbra {

// Converts between a movie-time choice and its word by scanning kHeuresFilm both ways, so the two
// directions cannot disagree.
std::optional<HeureFilm> HeureFilmDuMot(QStringView mot) {
    for (const SensHeureFilm& sens : kHeuresFilm)
        if (mot == QStringView(sens.mot))
            return sens.heure;
    return std::nullopt;
}

QStringView MotHeureFilm(HeureFilm heure) {
    for (const SensHeureFilm& sens : kHeuresFilm)
        if (sens.heure == heure)
            return QStringView(sens.mot);
    // A value outside the table gets "utc", the first entry's word.
    return QStringView(kHeuresFilm.front().mot);
}

} // namespace kalvimbra
