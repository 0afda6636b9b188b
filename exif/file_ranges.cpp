// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/file_ranges.h"

#include <algorithm>

namespace kalvimbra::exif {

// Serves byte ranges of a source from pieces kept in memory, going back to the source only when no
// single piece answers. The constructor stores the opening bytes as the piece at position 0, and
// lit adds one for each read that returns bytes. A value's size must go through reserveValeur
// before valeur, which applies no limit itself.
PlagesFichier::PlagesFichier(SourceOctets& source, QByteArray debut) : source_(source) {
    lus_ = debut.size();
    morceaux_.push_back({0, std::move(debut)});
}

QByteArrayView PlagesFichier::plage(qint64 position, qint64 n) {
    return lit(position, std::min(n, PlageMax), LectureMin);
}

qint64 PlagesFichier::reserveValeur(qint64 n) {
    const qint64 reserve = std::clamp<qint64>(n, 0, std::min(ValeurMax, ValeursMax - valeurs_));
    valeurs_ += reserve;
    return reserve;
}

QByteArrayView PlagesFichier::valeur(qint64 position, qint64 reserve) {
    return lit(position, reserve, 0);
}

QByteArrayView PlagesFichier::lit(qint64 position, qint64 n, qint64 arrondi) {
    if (position < 0 || n <= 0)
        return {};
    for (const Morceau& morceau : morceaux_) {
        const qint64 fin = morceau.position + morceau.octets.size();
        // A range that straddles two pieces is read again whole, not joined.
        if (position >= morceau.position && position < fin &&
            (position + n <= fin || fin >= source_.taille())) {
            const QByteArrayView octets(morceau.octets);
            return octets.sliced(position - morceau.position, std::min(n, fin - position));
        }
    }
    if (position >= source_.taille())
        return {};
    QByteArray octets = source_.lit(position, qsizetype(std::max(n, arrondi)));
    lus_ += octets.size();
    if (octets.isEmpty())
        return {};
    // Growing the vector moves the QByteArray objects but not their heap buffers, so views
    // returned earlier stay valid.
    morceaux_.push_back({position, std::move(octets)});
    const QByteArrayView lu(morceaux_.back().octets);
    return lu.first(std::min<qint64>(n, lu.size()));
}

} // namespace kalvimbra::exif
