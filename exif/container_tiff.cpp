// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF and the raw files built on it: the TIFF header at the file's start, its IFDs anywhere in
// the file. DNG, CR2, NEF/NRW, ARW/SR2/SRF, PEF, SRW, 3FR, ERF, MEF, MOS, IIQ and DCR/KDC carry
// the TIFF header itself; Olympus ORF ("IIRO", "IIRS", "MMOR") and Panasonic RW2 ("IIU" 00)
// change its number 42 alone, which the reading does not look at.

#include "exif/container_readers.h"

#include "exif/exif_tags.h"
#include "exif/file_ranges.h"
#include "exif/xmp_date.h"

#include <array>
#include <string_view>

namespace kalvimbra::exif {

namespace {

constexpr auto kMagiques = std::to_array<std::string_view>({
    {"II*\0", 4},
    {"MM\0*", 4},
    {"IIRO", 4},
    {"IIRS", 4},
    {"MMOR", 4},
    {"IIU\0", 4},
});

} // namespace

bool EstTiff(QByteArrayView debut) {
    if (debut.size() < 8)
        return false;
    const std::string_view tete(debut.data(), 4);
    for (std::string_view magique : kMagiques)
        if (tete == magique)
            return true;
    return false;
}

BlocTiff BlocTiffTiff(QByteArrayView debut, SourceOctets&) {
    BlocTiff bloc;
    bloc.octets = QByteArray::fromRawData(debut.data(), debut.size());
    bloc.entete = 0;
    bloc.dansLeFichier = true;
    return bloc;
}

} // namespace kalvimbra::exif

namespace kalvimbra::exif {

std::optional<DateHorsExif> DateHorsExifTiff(QByteArrayView debut, SourceOctets& source) {
    // The XMP packet of IFD0's tag 700 (BYTE or UNDEFINED values, at an offset).
    const bool intel = debut[0] == 'I';
    const auto lit32 = [intel](QByteArrayView o, qint64 p) {
        return intel ? Lit32Le(o, p) : Lit32Be(o, p);
    };
    const auto lit16 = [intel](QByteArrayView o, qint64 p) {
        return intel ? Lit16Le(o, p) : Lit16Be(o, p);
    };
    PlagesFichier plages(source, QByteArray::fromRawData(debut.data(), debut.size()));
    const qint64 ifd0 = lit32(debut, 4);
    const QByteArrayView compte = plages.plage(ifd0, 2);
    if (compte.size() < 2)
        return std::nullopt;
    const qint64 nombre = lit16(compte, 0);
    const QByteArrayView entrees = plages.plage(ifd0 + 2, 12 * nombre);
    for (qint64 k = 0; k + 1 <= nombre && 12 * (k + 1) <= entrees.size(); ++k) {
        const QByteArrayView entree = entrees.sliced(12 * k, 12);
        if (lit16(entree, 0) != 700)
            continue;
        const quint16 type = lit16(entree, 2);
        const qint64 taille = lit32(entree, 4);
        if ((type != TypesTiff::Byte && type != TypesTiff::Undefined) || taille <= 4)
            return std::nullopt;
        const QByteArrayView paquet = plages.plage(lit32(entree, 8), taille);
        if (std::optional<QString> date = DateDuPaquetXmp(paquet))
            return DateHorsExif{*date, SourceDateCliche::Xmp};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kalvimbra::exif
