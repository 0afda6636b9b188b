// JPEG: the EXIF block wherever "Exif" and a zero byte first occur in the stream's first 4096
// bytes (normally the APP1 Exif segment), and the rest of that segment where they do not
// suffice (exif_segment.h).

#include "exif/container_readers.h"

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
