// SPDX-License-Identifier: GPL-3.0-or-later
// WebP: a RIFF file ("RIFF", its size, "WEBP"), then chunks: a four-letter name, a 4-byte
// little-endian size, the data padded to an even size. The EXIF block is the "EXIF" chunk (a TIFF
// header, some writers put "Exif" 00 00 before it); the XMP packet the "XMP " chunk.

#include "exif/container_readers.h"

#include "exif/xmp_date.h"

namespace kalvimbra::exif {

namespace {

constexpr int kMorceauxMax = 1024;
constexpr qint64 kDonneesMax = qint64(1) << 20;

// A chunk header past the first bytes is read with what follows it, up to this much: a WebP has
// few chunks, and its EXIF and XMP chunks are small, so that one read gives header and data.
constexpr qint64 kLectureEntete = 4096;

// The data of the first chunk named `nom`; nothing when there is none.
std::optional<QByteArray> Morceau(QByteArrayView debut, SourceOctets& source, QByteArrayView nom) {
    const qint64 fin = std::min<qint64>(qint64(Lit32Le(debut, 4)) + 8, source.taille());
    qint64 position = 12;
    for (int compte = 0; compte < kMorceauxMax && position + 8 <= fin; ++compte) {
        const QByteArray tete =
            position + 8 <= debut.size()
                ? QByteArray::fromRawData(debut.data() + position, debut.size() - position)
                : source.lit(position, qsizetype(kLectureEntete));
        if (tete.size() < 8)
            return std::nullopt;
        const qint64 taille = Lit32Le(tete, 4);
        if (QByteArrayView(tete).first(4) == nom) {
            if (8 + taille <= tete.size())
                return QByteArrayView(tete).sliced(8, std::min(taille, kDonneesMax)).toByteArray();
            return BlocDuFichier(debut, source, position + 8, taille, kDonneesMax);
        }
        position += 8 + taille + (taille & 1);
    }
    return std::nullopt;
}

} // namespace

bool EstWebP(QByteArrayView debut) {
    return debut.size() >= 12 && debut.first(4) == "RIFF" && debut.sliced(8, 4) == "WEBP";
}

BlocTiff BlocTiffWebP(QByteArrayView debut, SourceOctets& source) {
    std::optional<QByteArray> exif = Morceau(debut, source, "EXIF");
    return exif ? BlocEnMemoire(std::move(*exif)) : BlocTiff{};
}

std::optional<DateHorsExif> DateHorsExifWebP(QByteArrayView debut, SourceOctets& source) {
    const std::optional<QByteArray> xmp = Morceau(debut, source, "XMP ");
    if (!xmp)
        return std::nullopt;
    if (std::optional<QString> date = DateDuPaquetXmp(*xmp))
        return DateHorsExif{*date, SourceDateCliche::Xmp};
    return std::nullopt;
}

} // namespace kalvimbra::exif
