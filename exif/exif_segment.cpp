// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/exif_segment.h"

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

// The bytes [position, position + n) of the file: from the window when it holds them.
QByteArray Octets(QByteArrayView fenetre, const LectureA& lit, qint64 position, qint64 n) {
    if (position + n <= fenetre.size())
        return fenetre.sliced(position, n).toByteArray();
    return lit(position, n);
}

} // namespace

std::optional<QByteArray> SegmentExifAuDela(QByteArrayView fenetre, const LectureA& lit) {
    if (fenetre.size() < TailleFenetre || Octet(fenetre, 0) != 0xFF || Octet(fenetre, 1) != 0xD8)
        return std::nullopt;

    const std::size_t p =
        std::string_view(fenetre.data(), std::size_t(fenetre.size())).find(kSignature);
    if (p != std::string_view::npos) {
        const qint64 exif = qint64(p);
        if (exif < 4 || Octet(fenetre, exif - 4) != 0xFF || Octet(fenetre, exif - 3) != 0xE1)
            return std::nullopt;
        const qint64 fin = exif - 2 + Longueur(fenetre, exif - 2);
        if (fin <= fenetre.size())
            return std::nullopt;
        QByteArray segment = Octets(fenetre, lit, exif, fin - exif);
        if (exif + segment.size() <= fenetre.size())
            return std::nullopt; // nothing more could be read
        return segment;
    }

    qint64 position = 2;
    for (int segment = 0; segment < SegmentsParcourusMax && position < DebutSegmentMax; ++segment) {
        // The marker, its length and the payload's first five bytes.
        const QByteArray octets = Octets(fenetre, lit, position, 4 + qint64(kSignature.size()));
        if (octets.size() < 4 || Octet(octets, 0) != 0xFF)
            return std::nullopt;
        const quint8 marqueur = Octet(octets, 1);
        if (!MarqueurAvecLongueur(marqueur))
            return std::nullopt;
        const qint64 longueur = Longueur(octets, 2);
        if (longueur < 2)
            return std::nullopt;
        if (marqueur == 0xE1 && longueur >= 2 + qint64(kSignature.size()) && SignatureA(octets, 4))
            return Octets(fenetre, lit, position + 4, longueur - 2);
        position += 2 + longueur;
    }
    return std::nullopt;
}

} // namespace kalvimbra::exif
