#include "common/container_builder.h"

namespace kalvimbra::test {

QByteArray FichierTiff(const ConstructeurExif& exif, const QByteArray& magique) {
    QByteArray tiff = exif.tiff();
    if (!magique.isEmpty())
        tiff.replace(0, magique.size(), magique);
    return tiff;
}

std::vector<EnveloppeConteneur> EnveloppesConteneurs() {
    const auto intel = [](const ConstructeurExif& exif) { return exif.tiff().startsWith("II"); };
    return {
        {"Jpeg", [](const ConstructeurExif& exif) { return JpegAvecSegment(exif.segment()); }},
        {"BlocSeul", [](const ConstructeurExif& exif) { return exif.bloc(); }},
        {"Tiff", [](const ConstructeurExif& exif) { return FichierTiff(exif); }},
        {"Orf",
         [intel](const ConstructeurExif& exif) {
             return FichierTiff(exif, intel(exif) ? "IIRO" : "MMOR");
         }},
        {"Rw2",
         [intel](const ConstructeurExif& exif) {
             return intel(exif) ? FichierTiff(exif, QByteArray("IIU\0", 4)) : FichierTiff(exif);
         }},
    };
}

} // namespace kalvimbra::test
