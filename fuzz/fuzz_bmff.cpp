// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as an ISO base media file (HEIF, AVIF, CR3, JPEG XL, MP4, MOV,
// 3GP; up to about 70,000 bytes), read as a file of exactly those bytes and again as one whose
// size claims a mebibyte more than its reads give. Every piece handed over must stay within its
// bound, and the TIFF bytes are read by clsEXIF as the block they are. The same bytes then go
// through the shot-date reading of every container and the search of a raw file's embedded JPEG.

#include "exif/bmff_metadata.h"
#include "exif/embedded_preview.h"
#include "exif/exif_reader.h"
#include "exif/shot_date.h"
#include "kept/memory_byte_source.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// A file whose size says more than it holds: reads past its bytes come back short.
class SourceMenteuse final : public kalvimbra::SourceOctets {
public:
    explicit SourceMenteuse(QByteArray octets) : memoire_(std::move(octets)) {}
    qint64 taille() const override { return memoire_.taille() + (qint64(1) << 20); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        return memoire_.lit(position, nombre);
    }

private:
    kalvimbra::SourceOctetsMemoire memoire_;
};

volatile std::size_t puits = 0;

// The pieces within their bound (a HEIF item's extents may repeat bytes: its bytes can outgrow
// the file, never the bound).
void verifie(const kalvimbra::bmff::MetadonneesBmff& lues) {
    using kalvimbra::bmff::TailleElementMax;
    if (lues.tiff.size() > TailleElementMax || lues.tiffExif.size() > TailleElementMax ||
        lues.xmp.size() > TailleElementMax || lues.octetsLus > kalvimbra::bmff::OctetsLusMax)
        __builtin_trap();
    if (lues.dateFilm && (!lues.dateFilm->jour.isValid() || !lues.dateFilm->heure.isValid()))
        __builtin_trap();
    for (const QByteArray* tiff : {&lues.tiff, &lues.tiffExif}) {
        if (tiff->isEmpty())
            continue;
        kalvimbra::clsEXIF exif(std::shared_ptr<const kalvimbra::IniFile>{});
        exif.setImageBytes(QStringLiteral("fuzz.heic"), QByteArray("Exif\0\0", 6) + *tiff);
        QString texte;
        puits = puits + std::size_t(exif.MetaInfo(kalvimbra::TagDateTimeOriginal, texte)) +
                std::size_t(texte.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    puits = puits + std::size_t(kalvimbra::bmff::FamilleDuDebut(octets));

    kalvimbra::SourceOctetsMemoire exacte(octets);
    verifie(kalvimbra::bmff::LitMetadonneesBmff(exacte));
    // The first bytes already read, as the engine hands them over.
    kalvimbra::SourceOctetsMemoire avecDebut(octets);
    verifie(kalvimbra::bmff::LitMetadonneesBmff(avecDebut, octets.left(4096)));
    SourceMenteuse menteuse(octets);
    verifie(kalvimbra::bmff::LitMetadonneesBmff(menteuse));

    const QByteArray apercu = kalvimbra::bmff::ApercuJpegBmff(exacte);
    if (apercu.size() > octets.size())
        __builtin_trap();
    puits = puits + std::size_t(apercu.size());

    // Any container, through the table of first bytes, as the engine reads the shot date.
    const kalvimbra::TexteCliche date =
        kalvimbra::LitTexteCliche(QStringLiteral("fuzz"), exacte, nullptr);
    puits = puits + std::size_t(date.texte.size()) + std::size_t(date.source);
    // A raw file's largest embedded JPEG: inside the file, starting with FF D8.
    const QByteArray integre = kalvimbra::exif::ApercuJpegIntegre(octets.left(4096), exacte);
    if (integre.size() > octets.size() || (!integre.isEmpty() && !integre.startsWith("\xFF\xD8")))
        __builtin_trap();
    puits = puits + std::size_t(integre.size());
    return 0;
}
