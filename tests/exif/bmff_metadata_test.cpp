// SPDX-License-Identifier: GPL-3.0-or-later
// The EXIF block, the XMP packet and the movie date that the ISO base media files hold, read from
// files assembled box by box around blocks of the tests' EXIF builder.

#include "common/bmff_builder.h"
#include "exif/bmff_metadata.h"
#include "exif/heif_items.h"
#include "exif/shot_date.h"
#include "exif_test_support.h"
#include "kept/memory_byte_source.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using bmff::FamilleBmff;
using bmff::LitMetadonneesBmff;
using test::ConstructeurExif;
using test::Ifd;
using test::Ordre;

// Builds small ISO base media files in memory and checks what the reader hands over: the family,
// the TIFF bytes, the XMP packet and the CR3 preview. Blocks go from the EXIF builder into a file
// made by the test helpers, then through a memory source, and come back to be compared byte for
// byte. Where a date matters, clsEXIF decodes the bytes again to show that they still form a
// readable block. The two dates made here are one second apart, so a result of 15:47:53 proves
// that DateTimeOriginal was read and not DateTimeDigitized.
QByteArray TiffDate(Ordre ordre = Ordre::Intel) {
    ConstructeurExif bloc(ordre);
    bloc.ascii(Ifd::Zero, 0x010F, "Canon")
        .ascii(Ifd::Exif, TagDateTimeOriginal, "2021:04:11 15:47:53")
        .ascii(Ifd::Exif, TagDateTimeDigitized, "2021:04:11 15:47:54");
    return bloc.tiff();
}

// The source ends with this call, so the tests compare the returned blocks after it is gone. The
// optional arguments keep their defaults, with which the XMP packet is expected too.
bmff::MetadonneesBmff Lit(const QByteArray& fichier) {
    SourceOctetsMemoire source(fichier);
    return LitMetadonneesBmff(source);
}

// The TIFF bytes handed over, read as clsEXIF reads a block: the same tags as the block built.
QString DateOriginale(const QByteArray& tiff) {
    // The handed-over bytes start at the TIFF header, so the six-byte identifier is put back in
    // front before clsEXIF gets them. The explicit length 6 keeps the two zero bytes, which a
    // length-less QByteArray would drop at the first NUL.
    const clsEXIF exif = test::LitOctets(QByteArray("Exif\0\0", 6) + tiff);
    QString texte;
    exif.MetaInfo(TagDateTimeOriginal, texte);
    return texte;
}

// Holds no date, so no test can take one from it by mistake: it only has to come back with the
// same bytes.
const QByteArray Xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF/></x:xmpmeta>";

// One layout of a HEIF file. The settings describe just the layout; the test body adds the blocks.
// PrintTo makes a failure show the case's name instead of a dump of the object's bytes.
struct CasHeif {
    const char* nom;
    test::ReglagesHeif reglages;
    friend void PrintTo(const CasHeif& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class ElementsHeif : public testing::TestWithParam<CasHeif> {};

TEST_P(ElementsHeif, DonnentLeBlocEtLePaquet) {
    // A copy, because GetParam() is constant and the blocks still have to be filled in.
    test::ReglagesHeif reglages = GetParam().reglages;
    // Motorola order, unlike the default of TiffDate, so the comparison below also shows that the
    // block keeps its own byte order on the way through.
    reglages.tiff = TiffDate(Ordre::Motorola);
    reglages.xmp = Xmp;
    const bmff::MetadonneesBmff lues = Lit(test::Heif(reglages));
    EXPECT_EQ(lues.famille, FamilleBmff::Heif);
    EXPECT_EQ(lues.tiff, reglages.tiff);
    EXPECT_EQ(lues.xmp, Xmp);
    EXPECT_EQ(DateOriginale(lues.tiff), QStringLiteral("2021:04:11 15:47:53"));
}

// Starts from the default settings and applies one change, so that a case names just what differs.
// Unqualified, Heif means this function; test::Heif is the one that builds the file.
test::ReglagesHeif Heif(auto&& change) {
    test::ReglagesHeif reglages;
    change(reglages);
    return reglages;
}

// Each case leaves the defaults in one point, apart from iloc1, which keeps them all, and
// baseSeule, which needs two changes. A failing case therefore points at the layout feature it is
// named after. The names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, ElementsHeif,
    testing::Values(CasHeif{"iloc1", {}},
                    CasHeif{"iloc0", Heif([](auto& r) { r.versionIloc = 0; })},
                    CasHeif{"iloc2", Heif([](auto& r) { r.versionIloc = 2; })},
                    CasHeif{"offsets8", Heif([](auto& r) { r.tailleOffset = 8; })},
                    CasHeif{"baseSeule", Heif([](auto& r) {
                                // With an offset size of 0 the extent has no offset of its own, so
                                // the item's place can come only from the four-byte base.
                                r.tailleBase = 4;
                                r.tailleOffset = 0;
                            })},
                    CasHeif{"base8Offset4", Heif([](auto& r) { r.tailleBase = 8; })},
                    CasHeif{"idat", Heif([](auto& r) { r.dansIdat = true; })},
                    CasHeif{"troisEtendues", Heif([](auto& r) { r.etendues = 3; })},
                    CasHeif{"exifDuPrincipal", Heif([](auto& r) { r.exifAvantAutre = true; })},
                    CasHeif{"avif", Heif([](auto& r) { r.marque = "avif"; })},
                    CasHeif{"mif1", Heif([](auto& r) { r.marque = "mif1"; })}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ElementsHeifSeuls, SansXmpDemandeLePaquetNEstPasLu) {
    test::ReglagesHeif reglages;
    reglages.tiff = TiffDate();
    reglages.xmp = Xmp;
    SourceOctetsMemoire source(test::Heif(reglages));
    // The last argument, false, declines the XMP packet. The file does hold one, so the empty
    // result below comes from the argument and not from the file.
    const bmff::MetadonneesBmff lues = LitMetadonneesBmff(source, {}, false);
    EXPECT_EQ(lues.tiff, reglages.tiff);
    EXPECT_TRUE(lues.xmp.isEmpty());
}

// Missing blocks are no failure: the family is still recognised, and each absent block is an empty
// array that a caller can test for.
TEST(ElementsHeifSeuls, SansExifNiXmpRienNEstDonne) {
    const bmff::MetadonneesBmff lues = Lit(test::Heif({}));
    EXPECT_EQ(lues.famille, FamilleBmff::Heif);
    EXPECT_TRUE(lues.tiff.isEmpty());
    EXPECT_TRUE(lues.xmp.isEmpty());
}

TEST(ElementsHeifSeuls, LeXmpDonneLaDateQuandLExifNEnAPas) {
    test::ReglagesHeif reglages;
    // The XMP date 2020-05-04T18:39:11.644-04:00 must become 2020:05:04 18:39:11. The separators
    // change to those of EXIF, the fraction and the zone are dropped, and the hour stays local: a
    // conversion to UTC would give 22:39:11.
    reglages.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description "
                   "xmp:CreateDate=\"2020-05-04T18:39:11.644-04:00\"/></rdf:RDF></x:xmpmeta>";
    SourceOctetsMemoire seul(test::Heif(reglages));
    const TexteCliche xmp = LitTexteCliche(QStringLiteral("IMG.HEIC"), seul, nullptr);
    EXPECT_EQ(xmp.texte, QStringLiteral("2020:05:04 18:39:11"));
    EXPECT_EQ(xmp.source, SourceDateCliche::Xmp);

    // The XMP packet stays in the settings, so the second file holds both dates and the test shows
    // that EXIF takes precedence over XMP.
    reglages.tiff = TiffDate();
    SourceOctetsMemoire avecExif(test::Heif(reglages));
    const TexteCliche exif = LitTexteCliche(QStringLiteral("IMG.HEIC"), avecExif, nullptr);
    EXPECT_EQ(exif.texte, QStringLiteral("2021:04:11 15:47:53"));
    EXPECT_EQ(exif.source, SourceDateCliche::ExifDateTimeOriginal);
}

TEST(BlocExif, LeDecalageMeneAuxOctetsTiff) {
    const QByteArray tiff = TiffDate();
    // The block starts with a four-byte offset that leads to the TIFF header; whatever stands
    // before that header must not be part of the result.
    EXPECT_EQ(bmff::TiffDeBlocExif(test::BlocExifHeif(tiff)), tiff);
    // Written with the offset 0 before "Exif" 00 00, as some tools do.
    EXPECT_EQ(bmff::TiffDeBlocExif(test::Gros32(0) + QByteArray("Exif\0\0", 6) + tiff), tiff);
    // Offset 0 with the header directly after it, the plainest form: nothing is skipped but the
    // offset itself.
    EXPECT_EQ(bmff::TiffDeBlocExif(test::Gros32(0) + tiff), tiff);
    // 0xFFFFFFF0 is 4,294,967,280, far past the end of this short block, and would be -16 if taken
    // as a signed number. Either way the answer must be an empty array.
    EXPECT_TRUE(bmff::TiffDeBlocExif(test::Gros32(0xFFFFFFF0) + tiff).isEmpty());
    // Three bytes cannot even hold the four-byte offset.
    EXPECT_TRUE(bmff::TiffDeBlocExif(QByteArray(3, '\0')).isEmpty());
}

TEST(Cr3, Cmt1EstIfd0EtCmt2LIfdExif) {
    ConstructeurExif ifd0(Ordre::Intel);
    ifd0.ascii(Ifd::Zero, 0x010F, "Canon").ascii(Ifd::Zero, 0x0110, "Canon EOS R5");
    ConstructeurExif exif(Ordre::Intel);
    // In a CR3 file CMT2 is a TIFF structure of its own whose first IFD holds the Exif tags. The
    // date is therefore written in Ifd::Zero and not in a sub-IFD.
    exif.ascii(Ifd::Zero, TagDateTimeOriginal, "2022:08:01 09:10:11");
    const bmff::MetadonneesBmff lues = Lit(test::Cr3(ifd0.tiff(), exif.tiff()));
    EXPECT_EQ(lues.famille, FamilleBmff::Cr3);
    EXPECT_EQ(lues.tiff, ifd0.tiff());
    // The two blocks stay apart at this level: tiff is CMT1 and tiffExif is CMT2, each with its
    // own header and offsets. Joining their entries is checked by LectureCr3 below.
    EXPECT_EQ(lues.tiffExif, exif.tiff());
    const clsEXIF lu = test::LitOctets(QByteArray("Exif\0\0", 6) + lues.tiffExif);
    QString texte;
    lu.MetaInfo(TagDateTimeOriginal, texte);
    EXPECT_EQ(texte, QStringLiteral("2022:08:01 09:10:11"));
}

// A CR3 file read whole as the reader reads it: CMT1's IFD0 (the camera) and CMT2's Exif tags
// (the shot date) in one list, CMT1's first; of a tag that both hold, CMT2's.
struct CasCr3 {
    const char* nom;
    QByteArray cmt1;
    QByteArray cmt2;
    quint8 statut;
    // "?" is the text expected when the reading yields no value for the tag; the same holds for
    // the date.
    const char* modele;
    const char* date;
    std::vector<qint32> tags; // the entries listed, in order
};

void PrintTo(const CasCr3& cas, std::ostream* flux) {
    *flux << cas.nom;
}

// The optional date puts DateTimeOriginal in CMT1 as well, where it competes with the one in CMT2.
// Left empty, the tag is not written at all.
QByteArray Appareil(const QByteArray& modele, const QByteArray& date = {}) {
    ConstructeurExif ifd0(Ordre::Intel);
    ifd0.ascii(Ifd::Zero, 0x010F, "Canon").ascii(Ifd::Zero, 0x0110, modele);
    if (!date.isEmpty())
        ifd0.ascii(Ifd::Zero, TagDateTimeOriginal, date);
    return ifd0.tiff();
}

QByteArray ExifCr3(const QByteArray& date, Ordre ordre = Ordre::Intel) {
    ConstructeurExif exif(ordre);
    exif.ascii(Ifd::Zero, TagDateTimeOriginal, date);
    return exif.tiff();
}

class LectureCr3 : public ::testing::TestWithParam<CasCr3> {};

TEST_P(LectureCr3, LAppareilDeCmt1EtLaDateDeCmt2) {
    const CasCr3& cas = GetParam();
    // The whole file is handed over, not an extracted block, so clsEXIF has to recognise the CR3
    // container and join the two blocks itself.
    const clsEXIF lu = test::LitOctets(test::Cr3(cas.cmt1, cas.cmt2));
    EXPECT_EQ(lu.ReadStatus(), cas.statut);
    QString modele;
    QString date;
    lu.MetaInfo(0x0110, modele);
    lu.MetaInfo(TagDateTimeOriginal, date);
    EXPECT_EQ(modele, QString::fromUtf8(cas.modele));
    EXPECT_EQ(date, QString::fromUtf8(cas.date));
    std::vector<qint32> tags;
    // The list is compared in order and with its length, so a tag listed twice or CMT2's entries
    // placed before CMT1's would fail.
    for (const ExifEntry& entree : lu.Entries())
        tags.push_back(entree.TagID);
    EXPECT_EQ(tags, cas.tags);
}

// The damaged block is eight bytes long, and its IFD0 offset, ff ff ff 7f in Intel order, is
// 0x7FFFFFFF, far past its end. The two blocks do not weigh the same. Damage in CMT1 loses the
// camera but keeps status 0 and the date. Damage in CMT2 gives status 2 and "?" for both texts,
// even though CMT1's entries stay listed. With a date in both, 2022 from CMT2 replaces 2001 from
// CMT1 and the tag is listed once.
INSTANTIATE_TEST_SUITE_P(
    Cr3, LectureCr3,
    ::testing::Values(
        CasCr3{"LesDeux",
               Appareil("Canon EOS R5"),
               ExifCr3("2022:08:01 09:10:11"),
               0,
               "Canon EOS R5",
               "2022:08:01 09:10:11",
               {0x010F, 0x0110, TagDateTimeOriginal}},
        CasCr3{"OrdresDOctetsDifferents",
               Appareil("Canon EOS R5"),
               ExifCr3("2022:08:01 09:10:11", Ordre::Motorola),
               0,
               "Canon EOS R5",
               "2022:08:01 09:10:11",
               {0x010F, 0x0110, TagDateTimeOriginal}},
        CasCr3{"Cmt2Seul",
               {},
               ExifCr3("2022:08:01 09:10:11"),
               0,
               "?",
               "2022:08:01 09:10:11",
               {TagDateTimeOriginal}},
        CasCr3{"Cmt1Seul", Appareil("Canon EOS R5"), {}, 0, "Canon EOS R5", "?", {0x010F, 0x0110}},
        CasCr3{"LaDateDeCmt2PasseDevant",
               Appareil("Canon EOS R5", "2001:01:01 00:00:00"),
               ExifCr3("2022:08:01 09:10:11"),
               0,
               "Canon EOS R5",
               "2022:08:01 09:10:11",
               {0x010F, 0x0110, TagDateTimeOriginal}},
        CasCr3{"Cmt1EndommageLaDateResteLue",
               QByteArray("II*\0\xff\xff\xff\x7f", 8),
               ExifCr3("2022:08:01 09:10:11"),
               0,
               "?",
               "2022:08:01 09:10:11",
               {TagDateTimeOriginal}},
        CasCr3{"Cmt2EndommageLeBlocLEst",
               Appareil("Canon EOS R5"),
               QByteArray("II*\0\xff\xff\xff\x7f", 8),
               2,
               "?",
               "?",
               {0x010F, 0x0110}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Cr3, LApercuEstLeJpegDuPrvw) {
    const QByteArray jpeg = test::JpegSansExif();
    SourceOctetsMemoire source(test::Cr3(TiffDate(), TiffDate(), jpeg));
    EXPECT_EQ(bmff::ApercuJpegBmff(source), jpeg);
    // The same file built without the preview argument: the answer is an empty array, not bytes
    // taken from another box.
    SourceOctetsMemoire sansApercu(test::Cr3(TiffDate(), TiffDate()));
    EXPECT_TRUE(bmff::ApercuJpegBmff(sansApercu).isEmpty());
}

TEST(JpegXl, LaBoiteExifEtLaBoiteXml) {
    // As in the HEIF cases, the block is in Motorola order and must come back without the offset
    // that boxes of this kind put before it.
    const QByteArray tiff = TiffDate(Ordre::Motorola);
    const bmff::MetadonneesBmff lues = Lit(test::JpegXl(tiff, Xmp));
    EXPECT_EQ(lues.famille, FamilleBmff::JpegXl);
    EXPECT_EQ(lues.tiff, tiff);
    EXPECT_EQ(lues.xmp, Xmp);
    EXPECT_EQ(DateOriginale(lues.tiff), QStringLiteral("2021:04:11 15:47:53"));
}

struct CasFamille {
    const char* nom;
    // Some cases give a whole small file and others a few bytes, down to none at all, since the
    // family has to be decided from whatever is there.
    QByteArray debut;
    FamilleBmff attendue;
    friend void PrintTo(const CasFamille& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class Famille : public testing::TestWithParam<CasFamille> {};

TEST_P(Famille, DesPremiersOctets) {
    EXPECT_EQ(bmff::FamilleDuDebut(GetParam().debut), GetParam().attendue);
}

// The compatible brands count as well as the major one: "XXXX" with mif1 is still Heif. A complete
// ftyp with no recognised brand, such as "abcd", falls to Video, and so do files that start with a
// wide or moov box and have no ftyp. In ftypTropCourt the payload is four bytes, room for the
// major brand but not for the minor version that follows it, so even "heic" gives Aucune. JPEG,
// TIFF and empty input give Aucune too.
INSTANTIATE_TEST_SUITE_P(
    Cas, Famille,
    testing::Values(CasFamille{"heic", test::Ftyp("heic", {"mif1", "heic"}), FamilleBmff::Heif},
                    CasFamille{"avif", test::Ftyp("avif", {"mif1", "miaf"}), FamilleBmff::Heif},
                    CasFamille{"compatibleHeif", test::Ftyp("XXXX", {"mif1"}), FamilleBmff::Heif},
                    CasFamille{"cr3", test::Ftyp("crx ", {"isom"}), FamilleBmff::Cr3},
                    CasFamille{"jxl", test::JpegXl(TiffDate()), FamilleBmff::JpegXl},
                    CasFamille{"mov", test::Ftyp("qt  "), FamilleBmff::Video},
                    CasFamille{"mp4", test::Ftyp("isom", {"iso2", "mp41"}), FamilleBmff::Video},
                    CasFamille{"m4v", test::Ftyp("M4V ", {"M4A "}), FamilleBmff::Video},
                    CasFamille{"3gp", test::Ftyp("3gp4", {"3gp4"}), FamilleBmff::Video},
                    CasFamille{"3g2", test::Ftyp("3g2a"), FamilleBmff::Video},
                    CasFamille{"marqueInconnue", test::Ftyp("abcd"), FamilleBmff::Video},
                    CasFamille{"movSansFtyp", test::Boite("wide", {}) + test::Boite("mdat", "x"),
                               FamilleBmff::Video},
                    CasFamille{"moovEnTete", test::Boite("moov", {}), FamilleBmff::Video},
                    CasFamille{"ftypTropCourt", test::Boite("ftyp", "heic"), FamilleBmff::Aucune},
                    CasFamille{"jpeg", QByteArray("\xFF\xD8\xFF\xE1\x00\x10", 6),
                               FamilleBmff::Aucune},
                    CasFamille{"tiff", QByteArray("II*\0\x08\0\0\0", 8), FamilleBmff::Aucune},
                    CasFamille{"vide", QByteArray(), FamilleBmff::Aucune}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra
