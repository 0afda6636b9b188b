// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the block, the two IFDs, the statuses, and the queries of clsEXIF.

#include "exif_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace kalvimbra::test {
namespace {

// Nineteen characters, which `ascii` stores with a closing zero, so the value takes 20 bytes. The
// tests that cut or shift a block count on that length.
const QByteArray Date = "2003:11:29 07:55:00";

// IFD0 with Make and Model, the Exif sub-IFD with the shot date.
ConstructeurExif Photo(Ordre ordre) {
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi").ascii(Ifd::Zero, 0x0110, "K-1");
    b.ascii(Ifd::Exif, 0x9004, Date);
    return b;
}

// Drops the number that `MetaInfo` returns and keeps its text: "?" when the reading has no such
// entry, an empty string when the entry exists but its characters lie past the window.
QString DatePrise(const clsEXIF& exif) {
    QString texte;
    exif.MetaInfo(0x9004, texte);
    return texte;
}

// --- Statuses of whole readings ---

struct CasStatut {
    const char* nom;
    std::function<QByteArray()> octets;
    quint8 statut;
    QString date; // what MetaInfo(0x9004) gives
};

// `n` is passed because the TIFF bytes contain zeros, at which a plain C string would end. Offsets
// inside `tiff` count from its own first byte, six bytes into the result.
QByteArray ExifTronque(const char* tiff, int n) {
    return QByteArray("Exif\0\0", 6) + QByteArray(tiff, n);
}

// Status 0 is a completed reading, 1 means no "Exif" and its zero were found, 2 means nothing
// could be read or the structure is faulty. The search needs five bytes: at position 4091 they end
// on byte 4095, the last of the window, so the block is found but its header is not (2); at 4092
// the zero falls outside (1). Faults in the structure lose the date, while a fault in one value,
// such as an exposure time of 0/1 that has no inverse, leaves it readable.
const CasStatut casStatuts[] = {
    {"JpegWithBlock", [] { return JpegAvecSegment(Photo(Ordre::Intel).segment()); }, 0, Date},
    {"BigEndianBlock", [] { return JpegAvecSegment(Photo(Ordre::Motorola).segment()); }, 0, Date},
    {"BlockBehindLargeSegment", [] { return JpegAvecSegment(Photo(Ordre::Intel).segment(), 3000); },
     0, Date},
    {"JpegWithoutBlock", [] { return JpegSansExif(); }, 1, "?"},
    // Outside a JPEG file nothing past the first 4096 bytes is read (a JPEG's Exif segment is,
    // see exif_far_segment_test).
    {"ExifAtPosition4092OutsideAJpegNotFound",
     [] { return QByteArray(4092, ' ') + Photo(Ordre::Intel).bloc(); }, 1, "?"},
    {"ExifAtPosition4091OutsideAJpegHeaderPastWindow",
     [] { return QByteArray(4091, ' ') + Photo(Ordre::Intel).bloc(); }, 2, "?"},
    {"EmptyBytes", [] { return QByteArray(); }, 2, "?"},
    {"BlockWithoutHeader", [] { return QByteArray("Exif\0\0II", 8); }, 2, "?"},
    {"Ifd0OffsetPastWindow", [] { return ExifTronque("II*\0\x00\x10\0\0", 8); }, 2, "?"},
    {"Ifd0OffsetBeyond32Bits", [] { return ExifTronque("II*\0\xFF\xFF\xFF\xFF", 8); }, 2, "?"},
    {"Ifd0CountPastWindow", [] { return ExifTronque("II*\0\x08\0\0\0\xFF\xFF", 10); }, 2, "?"},
    {"Ifd0EntriesPastWindow",
     [] { return ExifTronque("II*\0\x08\0\0\0\x02\0\x0F\x01\x02\0\x01\0\0\0K\0\0\0", 22); }, 2,
     "?"},
    {"Ifd0WithoutExifOffset",
     [] {
         // The sub-IFD is written but nothing in IFD0 points to it. That is a valid file, so the
         // status stays 0 and only the date is missing.
         ConstructeurExif b(Ordre::Intel);
         b.ascii(Ifd::Zero, 0x010F, "Kalvi").ascii(Ifd::Exif, 0x9004, Date).sansExifOffset();
         return b.bloc();
     },
     0, "?"},
    {"ExifOffsetPastWindow",
     [] {
         ConstructeurExif b(Ordre::Intel);
         b.long32(Ifd::Zero, 0x8769, 100000);
         return b.bloc();
     },
     2, "?"},
    {"ExifOffsetBeforeTheWindow",
     [] {
         // The pointer has a signed type and holds -100, which from a TIFF header at byte 6 leads
         // to byte -94. A check of the upper bound alone would let it through.
         ConstructeurExif b(Ordre::Motorola);
         b.entree(Ifd::Zero, 0x8769, type::SLong, 1, b.octets32(quint32(-100)));
         return b.bloc();
     },
     2, "?"},
    {"ExifOffsetBeyond32Bits",
     [] {
         // The pointer is stored as text here, and its number, 99,999,999,999, is above the 32-bit
         // limit of 4,294,967,295.
         ConstructeurExif b(Ordre::Intel);
         b.ascii(Ifd::Zero, 0x8769, "99999999999");
         return b.bloc();
     },
     2, "?"},
    {"DataType13",
     [] { return Photo(Ordre::Intel).entree(Ifd::Exif, 0x9207, 13, 1, "\x01").bloc(); }, 2, "?"},
    {"CountBeyond32Bits",
     [] {
         // 0x80000000 is 2,147,483,648, one more than a signed 32-bit count can hold. The damaged
         // entry is not the date's, yet it ends the whole reading with status 2.
         return Photo(Ordre::Intel)
             .entreeChamp(Ifd::Zero, 0x0112, type::Byte, 0x80000000u, 0)
             .bloc();
     },
     2, "?"},
    {"ValueSizeBeyond32Bits",
     [] {
         // This count still fits in 31 bits, but at two bytes each the size is 4,294,967,294, so
         // the product has to be checked as well as the count.
         return Photo(Ordre::Intel)
             .entreeChamp(Ifd::Zero, 0x0112, type::Short, 0x7FFFFFFFu, 0)
             .bloc();
     },
     2, "?"},
    {"ValueOffsetBeyond32Bits",
     [] {
         // Two rationals take 16 bytes and cannot sit in the four-byte field, which is therefore
         // read as an offset, here one past the signed 32-bit maximum.
         return Photo(Ordre::Motorola)
             .entreeChamp(Ifd::Zero, 0x013E, type::Rational, 2, 0x80000000u)
             .bloc();
     },
     2, "?"},
    // A fault confined to one value: the entry shows "?", the date is still read.
    {"ValuePastWindowOnlyThatEntry",
     [] {
         // The offset itself fits in 31 bits, so only this value is lost. Adding its 16 bytes
         // gives 2,147,483,648, so a bounds check done in signed 32-bit arithmetic would overflow.
         return Photo(Ordre::Intel)
             .entreeChamp(Ifd::Zero, 0x013E, type::Rational, 2, 0x7FFFFFF0u)
             .bloc();
     },
     0, Date},
    {"ExposureTimeZeroOnlyThatEntry",
     [] { return Photo(Ordre::Motorola).rationnel(Ifd::Exif, 0x829A, 0, 1).bloc(); }, 0, Date},
    {"ShutterSpeedOverflowOnlyThatEntry",
     [] { return Photo(Ordre::Intel).rationnelSigne(Ifd::Exif, 0x9201, 0x7FFFFFFF, 1).bloc(); }, 0,
     Date},
};

// GoogleTest finds this overload through the namespace of `CasStatut`, so it must stay beside the
// type. It makes a failure show the case's name.
void PrintTo(const CasStatut& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class StatutLecture : public ::testing::TestWithParam<CasStatut> {};

TEST_P(StatutLecture, StatusAndShotDate) {
    const clsEXIF exif = LitOctets(GetParam().octets());
    EXPECT_EQ(exif.ReadStatus(), GetParam().statut);
    EXPECT_EQ(DatePrise(exif), GetParam().date);
    // Indexed by status. The first text is only a filler: after status 0 the listing depends on
    // the block and is not compared here.
    const QString listes[] = {"", "File is not in EXIF format.", "Could not open the file."};
    if (GetParam().statut != 0) {
        EXPECT_EQ(exif.ListInfo(), listes[GetParam().statut]);
    }
}

// The case name becomes part of the test name, so `nom` has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cas, StatutLecture, ::testing::ValuesIn(casStatuts),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(StatutLecture, AsciiPastWindowIsCutNotFaulty) {
    // Thirty characters are announced at offset 5000, past the end of the bytes. A rational placed
    // like this would show "?", but text is cut to what is there, here nothing.
    const clsEXIF exif =
        LitOctets(Photo(Ordre::Intel).entreeChamp(Ifd::Zero, 0x0131, type::Ascii, 30, 5000).bloc());
    ASSERT_EQ(exif.ReadStatus(), 0);
    QString logiciel;
    exif.MetaInfo(0x0131, logiciel);
    EXPECT_EQ(logiciel, "");
    EXPECT_EQ(DatePrise(exif), QString(Date));
}

TEST(StatutLecture, AsciiRunningPastWindowKeepsItsStart) {
    const QByteArray bloc =
        Photo(Ordre::Intel).ascii(Ifd::Exif, 0x9286, QByteArray(200, 'x')).bloc();
    // The padding brings the total to 4146 bytes, so the window loses the block's last 50. The
    // comment is the last value stored, 200 characters and a zero, and 201 - 50 leaves 151. The
    // zero padding also keeps the bytes from starting like a JPEG, whose Exif segment would be
    // read beyond the window.
    const clsEXIF exif = LitOctets(QByteArray(4096 - bloc.size() + 50, '\0') + bloc);
    ASSERT_EQ(exif.ReadStatus(), 0);
    const ExifEntry* commentaire = EntreeDe(exif, 0x9286);
    ASSERT_NE(commentaire, nullptr);
    EXPECT_EQ(commentaire->Text, QString(151, u'x'));
}

// --- Byte order ---

TEST(OrdreOctets, LowerCaseIiIsBigEndian) {
    ConstructeurExif b(Ordre::Motorola);
    // The block is laid out in big-endian order and only its mark is changed to "ii", so a reader
    // that ignored case would misread every number in it.
    b.marqueOrdre("ii").court(Ifd::Zero, 0x0112, 6);
    const clsEXIF exif = LitOctets(b.bloc());
    ASSERT_EQ(exif.ReadStatus(), 0);
    EXPECT_FALSE(exif.IntelByteAlignment());
    QString orientation;
    // The number is the whole four-byte field, not the value: the short 6 fills the first two
    // bytes, 00 06 00 00, which read big-endian is 0x00060000, or 393,216. The text gives the
    // decoded 6.
    EXPECT_EQ(exif.MetaInfo(0x0112, orientation), 6 * 65536);
    EXPECT_EQ(orientation, "6");
}

TEST(OrdreOctets, KeptAfterAFileWithoutBlockAndResetByTheNext) {
    clsEXIF exif(SansReglesAffichage());
    EXPECT_FALSE(exif.IntelByteAlignment());
    exif.setImageBytes("a.jpg", Photo(Ordre::Intel).bloc());
    EXPECT_TRUE(exif.IntelByteAlignment());
    // Without a block there is no byte-order mark to read, so the flag keeps the value left by the
    // previous file. Callers should look at the status before relying on it.
    exif.setImageBytes("b.jpg", JpegSansExif());
    EXPECT_EQ(exif.ReadStatus(), 1);
    EXPECT_TRUE(exif.IntelByteAlignment());
    exif.setImageBytes("c.jpg", Photo(Ordre::Motorola).bloc());
    EXPECT_FALSE(exif.IntelByteAlignment());
}

// --- Queries ---

TEST(Requetes, BeforeAnyReading) {
    const clsEXIF exif(SansReglesAffichage());
    // Status 0 is also the initial state, so it does not by itself prove that a file has been
    // read.
    EXPECT_EQ(exif.ReadStatus(), 0);
    EXPECT_EQ(exif.ImageFile(), "");
    // Filled beforehand to show that a query for an absent tag overwrites the caller's text with
    // "?" instead of leaving it alone.
    QString texte = "inchangé";
    EXPECT_EQ(exif.MetaInfo(0x9004, texte), 0);
    EXPECT_EQ(texte, "?");
    EXPECT_EQ(exif.ListInfo(), "");
}

TEST(Requetes, TagInBothIfdsAnswersFromIfd0) {
    ConstructeurExif b(Ordre::Intel);
    // Two different dates under one tag show which entry wins: the query stops at IFD0's and never
    // reaches the sub-IFD's.
    b.ascii(Ifd::Zero, 0x9004, "2001:01:01 00:00:00").ascii(Ifd::Exif, 0x9004, Date);
    QString date;
    LitOctets(b.bloc()).MetaInfo(0x9004, date);
    EXPECT_EQ(date, "2001:01:01 00:00:00");
}

TEST(Requetes, ListInfoOfMakeAndModel) {
    ConstructeurExif b(Ordre::Motorola);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi").ascii(Ifd::Zero, 0x0110, "K-1");
    // With no sub-IFD entries the builder adds no pointer, hence no ExifOffset line. Each entry,
    // the last included, ends with a carriage return and a line feed.
    EXPECT_EQ(LitOctets(b.bloc()).ListInfo(), "Make: Kalvi\r\nModel: K-1\r\n");
}

TEST(Requetes, GetTagName) {
    // Names need no reading. A number outside the catalogue is shown in signed decimal, even when
    // it lies between known tags, as 41985 does between 0xA302 and 0xA434.
    const clsEXIF exif(SansReglesAffichage());
    EXPECT_EQ(exif.GetTagName(0x9003), "DateTimeOriginal");
    EXPECT_EQ(exif.GetTagName(0xA302), "CFAPattern");
    EXPECT_EQ(exif.GetTagName(0x9290), "SubsecTime");
    EXPECT_EQ(exif.GetTagName(0xA434), "LensModel");
    EXPECT_EQ(exif.GetTagName(0x013B), "Artist");
    EXPECT_EQ(exif.GetTagName(1), "Tag #1");
    EXPECT_EQ(exif.GetTagName(41985), "Tag #41985");
    EXPECT_EQ(exif.GetTagName(-5), "Tag #-5");
}

TEST(Requetes, CatalogueHasDistinctNumbersAndNames) {
    // The exact size is pinned, so adding or removing a tag means updating this number. The loops
    // then compare each pair once, 1540 pairs for 56 tags.
    ASSERT_EQ(ExifTagCatalogue.size(), 56u);
    for (std::size_t i = 0; i < ExifTagCatalogue.size(); ++i)
        for (std::size_t j = i + 1; j < ExifTagCatalogue.size(); ++j) {
            EXPECT_NE(ExifTagCatalogue[i].id, ExifTagCatalogue[j].id);
            EXPECT_NE(ExifTagCatalogue[i].name, ExifTagCatalogue[j].name);
        }
}

struct CasNombre {
    const char* nom;
    // Adds one entry to the builder it receives and returns that same builder. The lambdas need
    // `-> auto&` for this, since a deduced return type would otherwise be a copy.
    std::function<ConstructeurExif&(ConstructeurExif&)> entree;
    Ordre ordre;
    qint32 tag;
    qint32 resultat;
};

// Quotients round half to even: 5/2 gives 2, 7/2 gives 4, -7/2 gives -4. Other entries give their
// raw field: a big-endian short 3 reads as 3 * 65536, and 32768 * 65536 is one too many for a
// signed 32-bit number, so it is held at 2147483647. A text too long for the field gives its
// offset: 8 for the TIFF header, then 2 for the count, 12 for the single entry and 4 for the
// next-IFD link, so 26.
const CasNombre casNombres[] = {
    {"QuotientHalfGoesToEvenDown",
     [](ConstructeurExif& b) -> auto& {return b.rationnel(Ifd::Zero, 0x9102, 5, 2);
} // namespace
, Ordre::Intel, 0x9102, 2
} // namespace kalvimbra::test
, {"QuotientHalfGoesToEvenUp",
   [](ConstructeurExif& b) -> auto& {return b.rationnel(Ifd::Zero, 0x9102, 7, 2);
}
, Ordre::Intel, 0x9102, 4
}
, {"NegativeQuotient",
   [](ConstructeurExif& b) -> auto& {return b.rationnelSigne(Ifd::Zero, 0x9204, -7, 2);
}
, Ordre::Motorola, 0x9204, -4
}
, {"RawFieldOfBigEndianShort",
   [](ConstructeurExif& b) -> auto& {return b.court(Ifd::Zero, 0x0112, 3);
}
, Ordre::Motorola, 0x0112, 3 * 65536
}
, {"RawFieldAbove31BitsSaturates",
   [](ConstructeurExif& b) -> auto& {return b.court(Ifd::Zero, 0x0112, 32768);
}
, Ordre::Motorola, 0x0112, 2147483647
}
, {"OffsetOfValueStoredAway",
   [](ConstructeurExif& b) -> auto& {return b.ascii(Ifd::Zero, 0x010F, "Kalvimbra");
}
, Ordre::Intel, 0x010F, 8 + 18
}
, {"MissingTag", [](ConstructeurExif& b) -> auto& {return b.court(Ifd::Zero, 0x0112, 3);
}
, Ordre::Intel, 0x0110, 0
}
,
}
;

void PrintTo(const CasNombre& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class NombreMetaInfo : public ::testing::TestWithParam<CasNombre> {};

TEST_P(NombreMetaInfo, ConvertsNumber) {
    // A named builder, because the case's function takes a modifiable reference and returns it for
    // the `bloc()` call that follows.
    ConstructeurExif b(GetParam().ordre);
    QString texte;
    EXPECT_EQ(LitOctets(GetParam().entree(b).bloc()).MetaInfo(GetParam().tag, texte),
              GetParam().resultat);
}

INSTANTIATE_TEST_SUITE_P(Cas, NombreMetaInfo, ::testing::ValuesIn(casNombres),
                         [](const auto& info) { return std::string(info.param.nom); });

// --- Files ---

class FichiersPhoto : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each has its own folder, removed with its
    // contents when the test ends.
    QTemporaryDir dossier;
    QString chemin(const char* nom) const { return dossier.filePath(nom); }
};

TEST_F(FichiersPhoto, JpegWrittenWithQt) {
    ASSERT_TRUE(EcritFichier(chemin("photo.jpg"), JpegAvecSegment(Photo(Ordre::Intel).segment())));
    clsEXIF exif(SansReglesAffichage());
    exif.setImageFile(chemin("photo.jpg"));
    EXPECT_EQ(exif.ReadStatus(), 0);
    EXPECT_EQ(exif.ImageFile(), chemin("photo.jpg"));
    EXPECT_EQ(DatePrise(exif), QString(Date));
}

TEST_F(FichiersPhoto, AJpegsExifSegmentPast4096IsRead) {
    // The 5000 bytes put ahead of the segment push it out of the first 4096, so the reader has to
    // go back to the file for it.
    const QByteArray jpeg = JpegAvecSegment(Photo(Ordre::Intel).segment(), 5000);
    ASSERT_TRUE(EcritFichier(chemin("loin.jpg"), jpeg));
    clsEXIF exif(SansReglesAffichage());
    exif.setImageFile(chemin("loin.jpg"));
    EXPECT_EQ(exif.ReadStatus(), 0);
    EXPECT_EQ(DatePrise(exif), QString(Date));
}

TEST_F(FichiersPhoto, OutsideAJpegOnlyTheFirst4096BytesAreRead) {
    ASSERT_TRUE(
        EcritFichier(chemin("loin.tif"), QByteArray(5000, ' ') + Photo(Ordre::Intel).bloc()));
    clsEXIF exif(SansReglesAffichage());
    exif.setImageFile(chemin("loin.tif"));
    EXPECT_EQ(exif.ReadStatus(), 1);
}

TEST_F(FichiersPhoto, ShortFileWindowHoldsOnlyItsBytes) {
    // The block ends exactly at the end of the file: one byte more would be needed for the date.
    ConstructeurExif b(Ordre::Intel);
    b.ascii(Ifd::Exif, 0x9004, Date);
    QByteArray bloc = b.bloc();
    ASSERT_TRUE(EcritFichier(chemin("court.jpg"), bloc));
    clsEXIF exif(SansReglesAffichage());
    exif.setImageFile(chemin("court.jpg"));
    EXPECT_EQ(DatePrise(exif), QString(Date));
    bloc.chop(1); // the date's zero: its text is cut, not faulty
    ASSERT_TRUE(EcritFichier(chemin("court.jpg"), bloc));
    exif.setImageFile(chemin("court.jpg"));
    EXPECT_EQ(DatePrise(exif), QString(Date));
    // The zero is already gone, so ten of the 19 characters go now and "2003:11:2" remains. The
    // same reader is used throughout, which also shows that no longer text survives from the
    // previous reading.
    bloc.chop(10);
    ASSERT_TRUE(EcritFichier(chemin("court.jpg"), bloc));
    exif.setImageFile(chemin("court.jpg"));
    EXPECT_EQ(DatePrise(exif), QString(Date.left(Date.size() - 10)));
}

TEST_F(FichiersPhoto, MissingEmptyAndFolder) {
    ASSERT_TRUE(EcritFichier(chemin("vide.jpg"), {}));
    // All three give status 2 and not 1, which is kept for bytes that were read and hold no block.
    // The path is remembered even though nothing was read from it.
    for (const QString& cible : {chemin("absent.jpg"), chemin("vide.jpg"), dossier.path()}) {
        clsEXIF exif(SansReglesAffichage());
        exif.setImageFile(cible);
        EXPECT_EQ(exif.ReadStatus(), 2) << cible.toStdString();
        EXPECT_EQ(exif.ImageFile(), cible);
        EXPECT_EQ(exif.ListInfo(), "Could not open the file.");
        EXPECT_EQ(DatePrise(exif), "?");
    }
}

TEST(Lecture, BytesBeyond4096AreIgnored) {
    // The date's value lies at the end of a block placed so that it starts beyond 4096.
    ConstructeurExif b(Ordre::Intel);
    b.ascii(Ifd::Exif, 0x9004, Date);
    const QByteArray bloc = b.bloc();
    // The total is 4116 bytes, so exactly the last 20, the date and its zero, fall outside the
    // window. The entry itself is inside, hence status 0 and an empty text instead of "?".
    const QByteArray octets = QByteArray(4096 - bloc.size() + 20, ' ') + bloc;
    const clsEXIF exif = LitOctets(octets);
    ASSERT_EQ(exif.ReadStatus(), 0);
    EXPECT_EQ(DatePrise(exif), "");
}

// --- A whole sample, its listing kept exact ---

TEST(Echantillon, ListInfoOfACompletePhoto) {
    // The decimal commas expected below come from this locale, so it has to stay in force for both
    // passes of the loop.
    LocaleImposee locale(Francais());
    for (Ordre ordre : {Ordre::Intel, Ordre::Motorola}) {
        ConstructeurExif b(ordre);
        b.ascii(Ifd::Zero, 0x010F, "Kalvi")
            .ascii(Ifd::Zero, 0x0110, "K-1 Mark II")
            .court(Ifd::Zero, 0x0112, 1)
            .rationnel(Ifd::Zero, 0x011A, 180, 1)
            .rationnel(Ifd::Zero, 0x011B, 180, 1)
            .court(Ifd::Zero, 0x0128, 2)
            .ascii(Ifd::Zero, 0x0132, "2003:11:29 08:01:12")
            .rationnel(Ifd::Exif, 0x829A, 1, 60)
            .rationnel(Ifd::Exif, 0x829D, 56, 10)
            .court(Ifd::Exif, 0x8827, 200)
            .entree(Ifd::Exif, 0x9000, type::Undefined, 4, "0220")
            .ascii(Ifd::Exif, 0x9003, "2003:11:29 07:55:00")
            .ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00")
            .entree(Ifd::Exif, 0x9101, type::Undefined, 4, QByteArray("\x01\x02\x03\x00", 4))
            .rationnelSigne(Ifd::Exif, 0x9201, 59, 10)
            .rationnel(Ifd::Exif, 0x9202, 50, 10)
            .rationnelSigne(Ifd::Exif, 0x9204, -2, 3)
            .court(Ifd::Exif, 0x9209, 16)
            .rationnel(Ifd::Exif, 0x920A, 350, 10)
            .entree(Ifd::Exif, 0xA300, type::Undefined, 1, "\x03");
        // ExifOffset is 110: 8 for the header, 2 for the count, 8 entries of 12 bytes including
        // the pointer, and 4 for the next-IFD link. Several values are converted: the exposure
        // time 1/60 shows its inverse, the shutter speed is 2 to the power 5.9, about 59.7, shown
        // as 60, and the aperture is 2 to the power 5/2, about 5.66, shown as 5,7. Both byte
        // orders must give the same listing.
        EXPECT_EQ(LitOctets(b.bloc()).ListInfo(), "Make: Kalvi\r\n"
                                                  "Model: K-1 Mark II\r\n"
                                                  "Orientation: 1\r\n"
                                                  "XResolution: 180,0\r\n"
                                                  "YResolution: 180,0\r\n"
                                                  "ResolutionUnit: 2\r\n"
                                                  "DateTime: 2003:11:29 08:01:12\r\n"
                                                  "ExifOffset: 110\r\n"
                                                  "ExposureTime: 60\r\n"
                                                  "FNumber: 5,6\r\n"
                                                  "ISOSpeedRatings: 200\r\n"
                                                  "ExifVersion: 2.20\r\n"
                                                  "DateTimeOriginal: 2003:11:29 07:55:00\r\n"
                                                  "DateTimeDigitized: 2003:11:29 07:55:00\r\n"
                                                  "ComponentsConfiguration: YCbCr\r\n"
                                                  "ShutterSpeedValue: 60\r\n"
                                                  "ApertureValue: 5,7\r\n"
                                                  "ExposureBiasValue: -0,7\r\n"
                                                  "Flash: 16\r\n"
                                                  "FocalLength: 35,0\r\n"
                                                  "FileSource: 3\r\n")
            << (ordre == Ordre::Intel ? "II" : "MM");
    }
}

} // namespace
} // namespace kalvimbra::test
