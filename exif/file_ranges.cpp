#include "exif/file_ranges.h"

#include <algorithm>

namespace kalvimbra::exif {

PlagesFichier::PlagesFichier(SourceOctets& source, QByteArray debut) : source_(source) {
    lus_ = debut.size();
    morceaux_.push_back({0, std::move(debut)});
}

QByteArrayView PlagesFichier::plage(qint64 position, qint64 n) {
    if (position < 0 || n <= 0)
        return {};
    n = std::min(n, PlageMax);
    for (const Morceau& morceau : morceaux_) {
        const qint64 fin = morceau.position + morceau.octets.size();
        if (position >= morceau.position && position < fin &&
            (position + n <= fin || fin >= source_.taille())) {
            const QByteArrayView octets(morceau.octets);
            return octets.sliced(position - morceau.position, std::min(n, fin - position));
        }
    }
    const qint64 reste = LectureMax - lus_;
    if (reste <= 0 || position >= source_.taille())
        return {};
    const qint64 demande = std::min(std::max(n, LectureMin), reste);
    QByteArray octets = source_.lit(position, qsizetype(demande));
    lus_ += octets.size();
    if (octets.isEmpty())
        return {};
    morceaux_.push_back({position, std::move(octets)});
    const QByteArrayView lu(morceaux_.back().octets);
    return lu.first(std::min<qint64>(n, lu.size()));
}

QByteArrayView PlagesFichier::valeur(qint64 position, qint64 n) {
    n = std::min({n, ValeurMax, LectureMax - valeurs_});
    const QByteArrayView octets = plage(position, n);
    valeurs_ += octets.size();
    return octets;
}

} // namespace kalvimbra::exif
