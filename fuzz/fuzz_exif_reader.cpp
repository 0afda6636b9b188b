// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a picture file (up to about 70,000), its container chosen by its
// first bytes as for any file (JPEG, TIFF and raw, PNG, WebP, RAF, MRW, or none), read by clsEXIF
// with a few display rules in place, then queried so that nothing of the reading can be
// optimised away; the reading of one tag (MetaInfoSeul) and the engine's readings of the two shot
// dates (ReadTags, its further bytes read on demand, as longer starts of the file or by position)
// must give the same answers as the full reading; the shot date outside the EXIF block (XMP,
// IPTC) is read as the engine reads it.

#include "exif/exif_reader.h"
#include "exif/shot_date.h"
#include "kept/memory_byte_source.h"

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
    std::size_t somme = std::size_t(exif.MetaInfo(kalvimbra::TagDateTimeDigitized, texte)) +
                        std::size_t(texte.size());
    somme +=
        std::size_t(exif.MetaInfo(kalvimbra::TagExifOffset, texte)) + std::size_t(texte.size());
    somme += std::size_t(exif.ListInfo().size()) + exif.ReadStatus() + exif.IntelByteAlignment();
    for (const kalvimbra::ExifEntry& entree : exif.Entries())
        somme += std::size_t(exif.GetTagName(entree.TagID).size());
    puits = puits + somme;
}

// The one-tag reading must answer as the full one (a fresh reader too): status, byte order, text
// and number.
void compareLectureSeule(const kalvimbra::clsEXIF& complete, QByteArrayView octets, qint32 tag) {
    kalvimbra::clsEXIF seule(cheminIni());
    QString texteComplet, texteSeul;
    const qint32 nombreComplet = complete.MetaInfo(tag, texteComplet);
    const qint32 nombreSeul =
        seule.MetaInfoSeul(QStringLiteral("fuzz.jpg"), octets, tag, texteSeul);
    if (nombreComplet != nombreSeul || texteComplet != texteSeul ||
        complete.ReadStatus() != seule.ReadStatus() ||
        complete.IntelByteAlignment() != seule.IntelByteAlignment())
        __builtin_trap();
}

// The former engine's reading: the first 4096 bytes, then longer starts of the file when asked.
// The file's size is unknown to it, which the JPEG reading never needs; other containers are
// compared by compareLectureSource, on a file of known size.
void compareLectureDates(const kalvimbra::clsEXIF& complete, QByteArrayView octets) {
    if (complete.Container() != kalvimbra::exif::Conteneur::Jpeg)
        return;
    kalvimbra::clsEXIF dates(cheminIni());
    dates.ReadTags(
        QStringLiteral("fuzz.jpg"), octets.first(std::min<qsizetype>(octets.size(), 4096)),
        [octets](qint64 n) {
            const QByteArrayView debut = octets.first(std::min<qint64>(octets.size(), n));
            return QByteArray(debut.data(), debut.size());
        },
        {kalvimbra::TagDateTimeDigitized, kalvimbra::TagDateTimeOriginal});
    for (qint32 tag : {kalvimbra::TagDateTimeDigitized, kalvimbra::TagDateTimeOriginal}) {
        QString texteComplet, texteDates;
        if (complete.MetaInfo(tag, texteComplet) != dates.MetaInfo(tag, texteDates) ||
            texteComplet != texteDates || complete.ReadStatus() != dates.ReadStatus() ||
            complete.IntelByteAlignment() != dates.IntelByteAlignment())
            __builtin_trap();
    }
}

// The engine's reading on an open file, and the date it chooses (XMP and IPTC when the EXIF block
// has no date): the same EXIF answers as the full reading.
void compareLectureSource(const kalvimbra::clsEXIF& complete, QByteArrayView octets) {
    kalvimbra::SourceOctetsMemoire fichier(octets.toByteArray());
    const QByteArray debut = fichier.lit(0, 4096);
    kalvimbra::clsEXIF dates(cheminIni());
    dates.ReadTags(QStringLiteral("fuzz.jpg"), debut, fichier,
                   {kalvimbra::TagDateTimeOriginal, kalvimbra::TagDateTimeDigitized});
    for (qint32 tag : {kalvimbra::TagDateTimeDigitized, kalvimbra::TagDateTimeOriginal}) {
        QString texteComplet, texteDates;
        if (!debut.isEmpty() &&
            (complete.MetaInfo(tag, texteComplet) != dates.MetaInfo(tag, texteDates) ||
             texteComplet != texteDates))
            __builtin_trap();
    }
    const kalvimbra::TexteCliche date =
        kalvimbra::LitTexteCliche(QStringLiteral("fuzz.jpg"), fichier, nullptr);
    puits = puits + std::size_t(date.texte.size()) + std::size_t(date.source);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QByteArrayView octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));

    // A fresh reader per photo, as the engine uses it.
    kalvimbra::clsEXIF exif(cheminIni());
    exif.setImageBytes(QStringLiteral("fuzz.jpg"), octets);
    interroge(exif);
    compareLectureSeule(exif, octets, kalvimbra::TagDateTimeDigitized);
    compareLectureDates(exif, octets);
    compareLectureSource(exif, octets);
    compareLectureSeule(exif, octets, kalvimbra::TagExifOffset);
    if (taille >= 2) // a tag chosen by the input, present or not
        compareLectureSeule(exif, octets, qint32(donnees[0]) << 8 | donnees[1]);

    // One reader for every input: a reading after any earlier one.
    static kalvimbra::clsEXIF reutilise(cheminIni());
    reutilise.setImageBytes(QStringLiteral("fuzz.jpg"), octets);
    interroge(reutilise);
    return 0;
}
