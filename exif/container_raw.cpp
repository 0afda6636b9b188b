// SPDX-License-Identifier: GPL-3.0-or-later
// Two raw formats that are no TIFF files but hold one:
// - Fujifilm RAF: "FUJIFILMCCD-RAW ", then at byte 84 the position and at 88 the length of a
//   JPEG preview (big-endian), whose APP1 Exif segment is the camera's EXIF block.
// - Minolta MRW: 00 "MRM", a 4-byte big-endian length, then blocks (00 "PRD", 00 "TTW", 00 "WBG",
//   00 "RIF", ...: four bytes of name, a 4-byte big-endian length, the data); 00 "TTW" holds a
//   TIFF structure whose offsets count from its own start.

#include "exif/container_readers.h"

namespace kalvimbra::exif {

namespace {

constexpr QByteArrayView kMagiqueRaf("FUJIFILMCCD-RAW ");
constexpr int kBlocsMrwMax = 64;
constexpr qint64 kTtwMax = qint64(1) << 20;

std::optional<qint64> DebutJpegRaf(QByteArrayView debut) {
    if (debut.size() < 92)
        return std::nullopt;
    return qint64(Lit32Be(debut, 84));
}

} // namespace

bool EstRaf(QByteArrayView debut) {
    return debut.startsWith(kMagiqueRaf);
}

BlocTiff BlocTiffRaf(QByteArrayView debut, SourceOctets& source) {
    const std::optional<qint64> jpeg = DebutJpegRaf(debut);
    return jpeg ? BlocTiffJpegA(source, *jpeg) : BlocTiff{};
}

std::optional<DateHorsExif> DateHorsExifRaf(QByteArrayView debut, SourceOctets& source) {
    const std::optional<qint64> jpeg = DebutJpegRaf(debut);
    if (!jpeg)
        return std::nullopt;
    const QByteArray tete = source.lit(*jpeg, qsizetype(TailleDebut));
    return DateHorsExifJpegA(tete, source, *jpeg);
}

bool EstMrw(QByteArrayView debut) {
    return debut.size() >= 8 && debut.first(4) == QByteArrayView("\0MRM", 4);
}

BlocTiff BlocTiffMrw(QByteArrayView debut, SourceOctets& source) {
    const qint64 fin = std::min<qint64>(8 + qint64(Lit32Be(debut, 4)), source.taille());
    qint64 position = 8;
    for (int compte = 0; compte < kBlocsMrwMax && position + 8 <= fin; ++compte) {
        const QByteArray entete = BlocDuFichier(debut, source, position, 8, 8);
        if (entete.size() < 8)
            break;
        const qint64 taille = Lit32Be(entete, 4);
        if (QByteArrayView(entete).first(4) == QByteArrayView("\0TTW", 4))
            return BlocEnMemoire(BlocDuFichier(debut, source, position + 8, taille, kTtwMax));
        position += 8 + taille;
    }
    return {};
}

} // namespace kalvimbra::exif
