// TIFF and the raw files built on it: the TIFF header at the file's start, its IFDs anywhere in
// the file. DNG, CR2, NEF/NRW, ARW/SR2/SRF, PEF, SRW, 3FR, ERF, MEF, MOS, IIQ and DCR/KDC carry
// the TIFF header itself; Olympus ORF ("IIRO", "IIRS", "MMOR") and Panasonic RW2 ("IIU" 00)
// change its number 42 alone, which the reading does not look at.

#include "exif/container_readers.h"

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
