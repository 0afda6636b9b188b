#include "exif/exif_segment.h"

#include <algorithm>
#include <string_view>

namespace kalvimbra::exif {

namespace {

constexpr std::string_view kSignature("Exif\0", 5);

quint8 Octet(QByteArrayView octets, qint64 position) {
    return quint8(octets[qsizetype(position)]);
}

qint64 Longueur(QByteArrayView octets, qint64 position) {
    return qint64(Octet(octets, position)) << 8 | Octet(octets, position + 1);
}

bool SignatureA(QByteArrayView octets, qint64 position) {
    return position + qint64(kSignature.size()) <= octets.size() &&
           std::string_view(octets.data() + position, kSignature.size()) == kSignature;
}

// A marker followed by a length field: FF C0 to FF FE, apart from FF D0 to FF D9 (restarts,
// start and end of image) and FF DA (start of scan, where the walk ends anyway).
bool MarqueurAvecLongueur(quint8 marqueur) {
    return marqueur >= 0xC0 && marqueur != 0xFF && (marqueur < 0xD0 || marqueur > 0xDA);
}

// The start of the file, grown on demand: each growth at least quadruples what is asked, so that
// a walk over many segments reads the file a few times only.
class DebutFichier {
public:
    DebutFichier(QByteArrayView fenetre, const LectureDebut& lit)
        : octets_(fenetre.toByteArray()), demande_(TailleFenetre), lit_(lit) {}

    // At least `n` bytes when the file has them; fewer at its end.
    QByteArrayView jusqua(qint64 n, qint64 plafond) {
        if (n > octets_.size() && octets_.size() >= demande_) {
            demande_ = std::clamp(demande_ * 4, n, std::max(n, plafond));
            QByteArray lus = lit_(demande_);
            if (lus.size() > octets_.size())
                octets_ = std::move(lus);
        }
        return octets_;
    }
    QByteArray tranche(qint64 debut, qint64 fin) {
        const QByteArrayView octets = jusqua(fin, fin);
        return octets.sliced(debut, std::min(fin, qint64(octets.size())) - debut).toByteArray();
    }

private:
    QByteArray octets_;
    qint64 demande_;
    const LectureDebut& lit_;
};

} // namespace

std::optional<QByteArray> SegmentExifAuDela(QByteArrayView fenetre, const LectureDebut& lit) {
    if (fenetre.size() < TailleFenetre || Octet(fenetre, 0) != 0xFF || Octet(fenetre, 1) != 0xD8)
        return std::nullopt;
    DebutFichier debut(fenetre, lit);

    const std::size_t p =
        std::string_view(fenetre.data(), std::size_t(fenetre.size())).find(kSignature);
    if (p != std::string_view::npos) {
        const qint64 exif = qint64(p);
        if (exif < 4 || Octet(fenetre, exif - 4) != 0xFF || Octet(fenetre, exif - 3) != 0xE1)
            return std::nullopt;
        const qint64 fin = exif - 2 + Longueur(fenetre, exif - 2);
        if (fin <= fenetre.size())
            return std::nullopt;
        QByteArray segment = debut.tranche(exif, fin);
        if (exif + segment.size() <= fenetre.size())
            return std::nullopt; // nothing more could be read
        return segment;
    }

    qint64 position = 2;
    for (int segment = 0; segment < SegmentsParcourusMax && position < DebutSegmentMax; ++segment) {
        // The marker, its length and the payload's first five bytes.
        const qint64 entete = 4 + qint64(kSignature.size());
        const QByteArrayView octets = debut.jusqua(position + entete, DebutSegmentMax + entete);
        if (position + 4 > octets.size() || Octet(octets, position) != 0xFF)
            return std::nullopt;
        const quint8 marqueur = Octet(octets, position + 1);
        if (!MarqueurAvecLongueur(marqueur))
            return std::nullopt;
        const qint64 longueur = Longueur(octets, position + 2);
        if (longueur < 2)
            return std::nullopt;
        if (marqueur == 0xE1 && longueur >= 2 + qint64(kSignature.size()) &&
            SignatureA(octets, position + 4)) {
            return debut.tranche(position + 4, position + 2 + longueur);
        }
        position += 2 + longueur;
    }
    return std::nullopt;
}

} // namespace kalvimbra::exif
