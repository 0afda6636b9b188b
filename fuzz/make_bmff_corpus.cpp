// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of fuzz_bmff into the folder given: HEIF pictures in every iloc form
// the tests build, CR3 and JPEG XL files, and movies with each kind of creation date, all around
// EXIF blocks of the tests' block builder. Each seed is read back and must give what it holds.

#include "common/bmff_builder.h"
#include "common/exif_builder.h"
#include "exif/bmff_metadata.h"
#include "fuzz/seed_corpus.h"
#include "kept/memory_byte_source.h"

#include <utility>
#include <vector>

using namespace kalvimbra;
using namespace kalvimbra::test;

namespace {

QByteArray Tiff(Ordre ordre) {
    ConstructeurExif bloc(ordre);
    bloc.ascii(Ifd::Zero, 0x010F, "Apple")
        .ascii(Ifd::Exif, TagDateTimeOriginal, "2021:04:11 15:47:53")
        .ascii(Ifd::Exif, TagDateTimeDigitized, "2021:04:11 15:47:53")
        .rationnel(Ifd::Exif, 0x829A, 1, 250);
    return bloc.tiff();
}

struct Graine {
    const char* nom;
    QByteArray octets;
    bool date; // a TIFF block or a movie date must be found
};

std::vector<Graine> Graines() {
    const QByteArray xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
    std::vector<Graine> graines;
    const auto heif = [&](const char* nom, auto&& change) {
        ReglagesHeif reglages;
        reglages.tiff = Tiff(Ordre::Motorola);
        reglages.xmp = xmp;
        change(reglages);
        graines.push_back({nom, Heif(reglages), true});
    };
    heif("heic_iloc1", [](auto&) {});
    heif("heic_iloc0", [](auto& r) { r.versionIloc = 0; });
    heif("heic_iloc2_base8", [](auto& r) {
        r.versionIloc = 2;
        r.tailleBase = 8;
    });
    heif("heic_idat", [](auto& r) { r.dansIdat = true; });
    heif("heic_etendues", [](auto& r) { r.etendues = 3; });
    heif("heic_iref", [](auto& r) { r.exifAvantAutre = true; });
    heif("avif", [](auto& r) { r.marque = "avif"; });
    graines.push_back({"cr3", Cr3(Tiff(Ordre::Intel), Tiff(Ordre::Intel), JpegSansExif()), true});
    graines.push_back({"jxl", JpegXl(Tiff(Ordre::Intel), xmp), true});
    const quint64 secondes = Secondes1904(QDateTime(QDate(2019, 7, 24), QTime(8, 25, 57), Qt::UTC));
    const auto film = [&](const char* nom, auto&& change) {
        ReglagesFilm reglages;
        reglages.secondes1904 = secondes;
        change(reglages);
        graines.push_back({nom, Film(reglages), true});
    };
    film("mov_mvhd", [](auto&) {});
    film("mp4_mvhd64", [](auto& r) {
        r.versionMvhd = 1;
        r.marque = "mp42";
        r.grandMdat = true;
    });
    film("mov_cles", [](auto& r) { r.creationDateMeta = "2019-07-24T11:25:40+0300"; });
    film("mov_udta", [](auto& r) {
        r.creationDateUdtaMeta = "2019-07-24T11:25:40+0300";
        r.jourUdtaMeta = "2019-07-24T11:25:40+0300";
        r.jourUdta = "2019-07-24T11:25:40Z";
        r.sansFtyp = true;
    });
    film("3gp", [](auto& r) { r.marque = "3gp4"; });
    return graines;
}

QString Verifie(const Graine& graine) {
    SourceOctetsMemoire source(graine.octets);
    const bmff::MetadonneesBmff lues = bmff::LitMetadonneesBmff(source);
    if (graine.date && lues.tiff.isEmpty() && !lues.dateFilm)
        return QStringLiteral("rien de lu");
    return {};
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::EcritCorpus(argc, argv, "make_bmff_corpus", Graines, Verifie);
}
