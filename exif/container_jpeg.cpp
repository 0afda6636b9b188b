// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG: the EXIF block wherever "Exif" and a zero byte first occur in the stream's first 4096
// bytes (normally the APP1 Exif segment), and the rest of that segment where they do not
// suffice (exif_segment.h).

#include "exif/container_readers.h"

#include "exif/xmp_date.h"

#include <string_view>

namespace kalvimbra::exif {

namespace {

BlocTiff BlocJpegDe(QByteArray octets, qint64 position) {
    BlocTiff bloc;
    const std::size_t p = std::string_view(octets.constData(), std::size_t(octets.size()))
                              .find(std::string_view("Exif\0", 5));
    if (p != std::string_view::npos)
        bloc.entete = qint64(p) + 6;
    bloc.debutJpeg = position;
    bloc.octets = std::move(octets);
    return bloc;
}

} // namespace

BlocTiff BlocTiffJpeg(QByteArrayView debut, SourceOctets&) {
    // The first bytes outlive the reading of the block: no copy.
    return BlocJpegDe(QByteArray::fromRawData(debut.data(), debut.size()), 0);
}

BlocTiff BlocTiffJpegA(SourceOctets& source, qint64 position) {
    return BlocJpegDe(source.lit(position, qsizetype(TailleDebut)), position);
}

} // namespace kalvimbra::exif

namespace kalvimbra::exif {

namespace {

constexpr std::string_view kXmpJpeg("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr int kSegmentsMax = 64;
constexpr qint64 kDebutSegmentMax = qint64(1) << 20;

// A marker followed by a length field (as exif_segment.cpp walks them).
bool AvecLongueur(quint8 marqueur) {
    return marqueur >= 0xC0 && marqueur != 0xFF && (marqueur < 0xD0 || marqueur > 0xDA);
}

} // namespace

std::optional<DateHorsExif> DateHorsExifJpegA(QByteArrayView tete, SourceOctets& source,
                                              qint64 base) {
    // [position, position + n) of the stream: from its first bytes when they hold it.
    const auto octets = [&](qint64 position, qint64 n) -> QByteArray {
        if (position + n <= tete.size())
            return tete.sliced(position, n).toByteArray();
        return source.lit(base + position, qsizetype(n));
    };
    if (tete.size() < 4 || quint8(tete[0]) != 0xFF || quint8(tete[1]) != 0xD8)
        return std::nullopt;
    std::optional<QString> iptc;
    qint64 position = 2;
    for (int segment = 0; segment < kSegmentsMax && position < kDebutSegmentMax; ++segment) {
        const QByteArray entete = octets(position, 4);
        if (entete.size() < 4 || quint8(entete[0]) != 0xFF || !AvecLongueur(quint8(entete[1])))
            break;
        const quint8 marqueur = quint8(entete[1]);
        const qint64 longueur = Lit16Be(entete, 2);
        if (longueur < 2)
            break;
        if (marqueur == 0xE1 || (marqueur == 0xED && !iptc)) {
            const QByteArray charge = octets(position + 4, longueur - 2);
            if (marqueur == 0xE1 && charge.startsWith(QByteArrayView(kXmpJpeg))) {
                if (std::optional<QString> date =
                        DateDuPaquetXmp(QByteArrayView(charge).sliced(kXmpJpeg.size())))
                    return DateHorsExif{*date, SourceDateCliche::Xmp};
            } else if (marqueur == 0xED) {
                iptc = DateDesEnregistrementsIptc(IptcDansPhotoshop(charge));
            }
        }
        position += 2 + longueur;
    }
    if (iptc)
        return DateHorsExif{*iptc, SourceDateCliche::Iptc};
    return std::nullopt;
}

std::optional<DateHorsExif> DateHorsExifJpeg(QByteArrayView debut, SourceOctets& source) {
    return DateHorsExifJpegA(debut, source, 0);
}

} // namespace kalvimbra::exif
