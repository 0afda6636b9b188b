// libFuzzer target: any bytes as the start of a picture file, read by clsEXIF with a few display
// rules in place, then queried so that nothing of the reading can be optimised away.

#include "exif/exif_reader.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// A folder removed at exit, with an exif.ini that gives labels and templates to a few tags,
// the sub-IFD pointer and the shot date included.
const QString& cheminIni() {
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        const QString ini = dossier.filePath(QStringLiteral("exif.ini"));
        QFile fichier(ini);
        if (fichier.open(QIODevice::WriteOnly))
            fichier.write("[ExposureTime]\r\nFormat=1/@X s\r\n250=fast\r\n"
                          "[Orientation]\r\n1=normal\r\n6=@X@X\r\n"
                          "[FNumber]\r\nFormat=f/@X\r\n"
                          "[ExifOffset]\r\n0=26\r\n"
                          "[DateTimeDigitized]\r\nFormat=@X @X\r\n"
                          "[Tag #41985]\r\nFormat=<@X>\r\n");
        return ini;
    }();
    return chemin;
}

volatile std::size_t puits = 0;

void interroge(const kalvimbra::clsEXIF& exif) {
    QString texte;
    std::size_t somme = std::size_t(exif.MetaInfo(0x9004, texte)) + std::size_t(texte.size());
    somme += std::size_t(exif.MetaInfo(0x8769, texte)) + std::size_t(texte.size());
    somme += std::size_t(exif.ListInfo().size()) + exif.ReadStatus() + exif.IntelByteAlignment();
    for (const kalvimbra::ExifEntry& entree : exif.Entries())
        somme += std::size_t(exif.GetTagName(entree.TagID).size());
    puits = puits + somme;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QByteArrayView octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));

    // A fresh reader per photo, as the engine uses it.
    kalvimbra::clsEXIF exif(cheminIni());
    exif.setImageBytes(QStringLiteral("fuzz.jpg"), octets);
    interroge(exif);

    // One reader for every input: a reading after any earlier one.
    static kalvimbra::clsEXIF reutilise(cheminIni());
    reutilise.setImageBytes(QStringLiteral("fuzz.jpg"), octets);
    interroge(reutilise);
    return 0;
}
