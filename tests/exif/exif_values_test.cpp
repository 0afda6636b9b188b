// SPDX-License-Identifier: GPL-3.0-or-later
// How each kind of entry value is decoded, in both byte orders and under a decimal comma and a
// decimal point.

#include "exif_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kalvimbra::test {
namespace {

using Valeur = std::function<QByteArray(const ConstructeurExif&)>;

// One row of the table. The bytes are a function of the builder rather than a ready array, because
// their order depends on the row's byte order and the builder exists only once a test runs. An
// empty texteEn stands for the French text, and a number left at NAN means that the entry's Number
// is not checked.
struct CasValeur {
    const char* nom;
    Ordre ordre;
    quint16 tag;
    quint16 type;
    quint32 nombre;
    Valeur valeur;
    QString texteFr;     // under fr_FR
    QString texteEn;     // under en_US (the same when empty)
    double number = NAN; // the entry's Number, when checked
};

// The length is passed, not measured, since several values hold zero bytes: a measured "A\0B\0"
// would stop after one byte instead of four.
QByteArray brut(const char* octets, int n) {
    return QByteArray(octets, n);
}
// Captures the pointer, not the bytes, so the data must outlive the returned function; the string
// literals of the table do.
Valeur octets(const char* donnees, int n) {
    return [=](const ConstructeurExif&) { return brut(donnees, n); };
}
// The builder decides the byte order: for the value 1 the table expects a raw field of 65536 under
// MM (00 01 00 00) and 1 under II (01 00 00 00).
Valeur court(quint16 v) {
    return [=](const ConstructeurExif& b) { return b.octets16(v); };
}
Valeur long32(quint32 v) {
    return [=](const ConstructeurExif& b) { return b.octets32(v); };
}
Valeur rationnels(std::vector<std::pair<quint32, quint32>> valeurs) {
    return [=](const ConstructeurExif& b) { return b.rationnels(valeurs); };
}
// Signed pairs go through the same builder method as unsigned ones. The conversion is modulo 2^32
// and keeps the bits: -1 becomes 4294967295, which the reader must take as -1 again because of the
// SRational type.
Valeur signes(std::vector<std::pair<qint32, qint32>> valeurs) {
    return [=](const ConstructeurExif& b) {
        std::vector<std::pair<quint32, quint32>> bruts;
        for (auto [n, d] : valeurs)
            bruts.emplace_back(quint32(n), quint32(d));
        return b.rationnels(bruts);
    };
}

const Ordre II = Ordre::Intel;
const Ordre MM = Ordre::Motorola;
using namespace type;

// The texts follow from a few conversions. ExposureTime shows the inverse, 1600 / 10 = 160;
// ApertureValue 3 shows 2^(3/2) = 2.83 as 2,8; ShutterSpeedValue 8 shows 2^8 = 256. Number stays
// the plain ratio, 0.00625 for the first and 3 for the second. For a Short it is the whole field:
// 01 02 03 04 under MM gives 16909060, while the text takes two bytes, 258. Some literals are
// split because a hex escape would swallow the hex digits after it, as in \xE9 before "er".
const CasValeur casValeurs[] = {
    {"ShortBigEndianOne", MM, 0x0112, Short, 1, court(1), "1", "", 65536},
    {"ShortLittleEndianOne", II, 0x0112, Short, 1, court(1), "1", "", 1},
    {"ShortAtFieldStartOnly", MM, 0xA002, Short, 2, octets("\x01\x02\x03\x04", 4), "258", "",
     16909060},
    {"LongLarge", II, 0xA003, Long, 1, long32(4000000000u), "4000000000", "", 4e9},
    {"ByteFirstValueOnly", II, 0x0001, Byte, 3, octets("\xC8\x01\x02", 3), "200", ""},
    {"DateOfTwentyBytesLosesItsZero", II, 0x9004, Ascii, 20, octets("2003:11:29 07:55:00\0", 20),
     "2003:11:29 07:55:00", ""},
    {"ShortAsciiFromFieldZerosRemoved", MM, 0x0131, Ascii, 3, octets("A\0B\0", 4), "AB", ""},
    {"AsciiWindows1252", II, 0x010E, Ascii, 6,
     octets("Cr\xE9"
            "er\0",
            6),
     "Cr\u00e9er", ""},
    {"ExposureTime10Over1600", II, 0x829A, Rational, 1, rationnels({{10, 1600}}), "160", "",
     0.00625},
    {"ExposureTime1Over250", MM, 0x829A, Rational, 1, rationnels({{1, 250}}), "250", ""},
    {"ApertureValue3", II, 0x9202, Rational, 1, rationnels({{3, 1}}), "2,8", "2.8", 3},
    {"MaxApertureValue", MM, 0x9205, Rational, 1, rationnels({{2, 1}}), "2,0", "2.0"},
    {"ShutterSpeedValue8", II, 0x9201, SRational, 1, signes({{8, 1}}), "256", ""},
    {"ShutterSpeedNegative", MM, 0x9201, SRational, 1, signes({{-1, 1}}), "1", ""},
    {"ExposureBiasMinusOneThird", MM, 0x9204, SRational, 1, signes({{-1, 3}}), "-0,3", "-0.3"},
    {"ExposureBiasRoundingToZeroHasNoSign", II, 0x9204, SRational, 1, signes({{-1, 100}}), "0,0",
     "0.0"},
    {"SubjectDistanceHalfAwayFromZero", II, 0x9206, Rational, 1, rationnels({{25, 100}}), "0,3",
     "0.3"},
    {"XResolution72", MM, 0x011A, Rational, 1, rationnels({{72, 1}}), "72,0", "72.0", 72},
    {"FNumber28Over10", II, 0x829D, Rational, 1, rationnels({{28, 10}}), "2,8", "2.8", 2.8},
    {"FocalLength", MM, 0x920A, Rational, 1, rationnels({{351, 10}}), "35,1", "35.1"},
    {"CompressedBitsPerPixelSingle", II, 0x9102, Rational, 1, rationnels({{2, 1}}), "2/1", "", 2},
    {"SingleRationalUnreduced", MM, 0x9203, SRational, 1, signes({{-5, 2}}), "-5/2", "", -2.5},
    {"WhitePointList", II, 0x013E, Rational, 2, rationnels({{313, 1000}, {329, 1000}}),
     "0,313/0,329", "0.313/0.329"},
    {"SignedRationalList", MM, 0x9203, SRational, 2, signes({{-1, 2}, {1, 4}}), "-0,500/0,250",
     "-0.500/0.250"},
    {"ExifVersion0220", II, 0x9000, Undefined, 4, octets("0220", 4), "2.20", ""},
    {"FlashPixVersion0100", MM, 0xA000, Undefined, 4, octets("0100", 4), "1.00", ""},
    {"ComponentsConfigurationYCbCr", II, 0x9101, Undefined, 4, octets("\x01\x02\x03\x00", 4),
     "YCbCr", ""},
    {"ComponentsConfigurationRGB", MM, 0x9101, Undefined, 4, octets("\x04\x05\x06\x00", 4), "RGB",
     ""},
    {"MakerNotePrintableOnly", II, 0x927C, Undefined, 9,
     octets("Ab\x01\xFF"
            "c d\0\x7F",
            9),
     "Abc d\x7F", ""},
    {"FileSource", II, 0xA300, Undefined, 1, octets("\x03", 1), "3", ""},
    {"SceneType", MM, 0xA301, Undefined, 1, octets("\x01", 1), "1", ""},
    {"UndefinedRawZerosRemoved", II, 0x9286, Undefined, 4, octets("AB\0C", 4), "ABC", ""},
    {"UncataloguedShort", II, 0xA401, Short, 1, court(2), "2", ""},
    {"DataTypeZeroIsEmpty", II, 0x0112, 0, 1, court(7), "", ""},
    {"SShortBigEndianMinusOne", MM, 0x0001, SShort, 1, octets("\xFF\xFF", 2), "-1", ""},
    {"SShortBigEndianMinimum", MM, 0x0001, SShort, 1, octets("\x80\x00", 2), "-32768", ""},
    {"SByteMinimum", II, 0x0001, SByte, 1, octets("\x80", 1), "-128", ""},
    {"SLongLittleEndian", II, 0x0001, SLong, 1, octets("\xFE\xFF\xFF\xFF", 4), "-2", ""},
    {"FloatReadAsUnsigned", MM, 0x0001, Float, 1, octets("\x3F\x80\x00\x00", 4), "1065353216", ""},
    {"DoubleReadAsUnsigned", II, 0x0001, Double, 1, octets("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8),
     "18446744073709551615", ""},
    // Faults of one value: the entry shows "?", its Number the raw field.
    {"ExposureTimeOfZeroIsUnknown", II, 0x829A, Rational, 1, rationnels({{0, 1}}), "?", ""},
    {"SpecialRationalWithDenominatorZeroIsUnknown", II, 0x829D, Rational, 1, rationnels({{28, 0}}),
     "?", ""},
    {"ShutterSpeedOverflowIsUnknown", MM, 0x9201, SRational, 1, signes({{2000000000, 1}}), "?", ""},
    {"ApertureOverflowIsUnknown", II, 0x9202, Rational, 1, rationnels({{4000000000u, 1}}), "?", ""},
    {"RationalListWithDenominatorZeroIsUnknown", II, 0x013E, Rational, 2,
     rationnels({{313, 1000}, {329, 0}}), "?", ""},
    {"ComponentByteAboveSixIsUnknown", II, 0x9101, Undefined, 4, octets("\x01\x07\x03\x00", 4), "?",
     ""},
    {"RationalCountZeroHasTooFewBytes", II, 0x9102, Rational, 0, long32(5), "?", "", 5},
    {"SingleRationalDenominatorZeroKeepsText", II, 0x9102, Rational, 1, rationnels({{5, 0}}), "5/0",
     ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasValeur; without it, failures would print raw bytes.
void PrintTo(const CasValeur& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class ValeurEntree : public ::testing::TestWithParam<CasValeur> {
protected:
    // Checks the decoded entry first, then the answer of MetaInfo for the same tag. A failed
    // ASSERT only returns from this method and the calling test would go on, so the call is the
    // whole body of each test.
    void verifie(const QLocale& locale, const QString& attendu) {
        const CasValeur& cas = GetParam();
        // Set before the block is read, since the decimal separator may enter the text at
        // decoding. The destructor restores the system locale on early ASSERT returns too.
        LocaleImposee imposee(locale);
        ConstructeurExif b(cas.ordre);
        b.ascii(Ifd::Zero, 0x010F, "Maker");
        // The entry goes into the Exif IFD whatever the tag, Orientation (0x0112) included: the
        // rows test how a value is decoded, not where it belongs.
        b.entree(Ifd::Exif, cas.tag, cas.type, cas.nombre, cas.valeur(b));
        const clsEXIF exif = LitOctets(b.bloc());
        ASSERT_EQ(exif.ReadStatus(), 0);
        // Points at an entry held by exif, which must outlive it. It is null when no entry has the
        // tag, hence the ASSERT before any access.
        const ExifEntry* entree = EntreeDe(exif, cas.tag);
        ASSERT_NE(entree, nullptr);
        EXPECT_EQ(entree->Text, attendu);
        // NAN is not equal to itself, so an unset number can only be recognised with isnan.
        if (!std::isnan(cas.number)) {
            EXPECT_DOUBLE_EQ(entree->Number, cas.number);
        }
        QString texte;
        exif.MetaInfo(cas.tag, texte);
        EXPECT_EQ(texte, attendu);
    }
};

TEST_P(ValeurEntree, UnderFrenchLocale) {
    verifie(Francais(), GetParam().texteFr);
}

TEST_P(ValeurEntree, UnderAmericanLocale) {
    verifie(Americain(), GetParam().texteEn.isEmpty() ? GetParam().texteFr : GetParam().texteEn);
}

INSTANTIATE_TEST_SUITE_P(Cas, ValeurEntree, ::testing::ValuesIn(casValeurs),
                         [](const auto& info) { return std::string(info.param.nom); });

// An exposure time of 0/1 has no inverse to show, yet the entry stays in the list. A rational
// takes 8 bytes and cannot fit the 4-byte field, which then holds an offset, here 44. Each of the
// two IFDs counted in it has 2 bytes for the count, 12 for its entry and 4 for the link to the
// next IFD.
TEST(ValeurEntree, FaultyValueKeepsRawFieldAsNumber) {
    ConstructeurExif b(Ordre::Intel);
    b.rationnel(Ifd::Exif, 0x829A, 0, 1);
    const clsEXIF exif = LitOctets(b.bloc());
    const ExifEntry* entree = EntreeDe(exif, 0x829A);
    ASSERT_NE(entree, nullptr);
    EXPECT_EQ(entree->Text, "?");
    // The value lies just after the two IFDs: IFD0 with ExifOffset (18 bytes) and one entry.
    EXPECT_DOUBLE_EQ(entree->Number, 8 + 18 + 18);
}

} // namespace
} // namespace kalvimbra::test

// Rounding of the "0.0" and "0.000" patterns on values that are exact decimal halves although
// their nearest double, once scaled, falls just below the half (0.5005 * 1000 gives
// 500.49999999999994): the half goes away from zero as for any other half.

namespace kalvimbra {
namespace {

using test::ConstructeurExif;
using test::Ifd;
using test::Ordre;

// The pairs are unsigned even for SRational: a negative numerator is written as quint32(-1001),
// which keeps its 32 bits.
struct CasDemi {
    const char* nom;
    quint16 tag;
    quint16 type;
    std::vector<std::pair<quint32, quint32>> valeurs;
    QString attendu; // en_US

    friend void PrintTo(const CasDemi& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class DemiDecimal : public testing::TestWithParam<CasDemi> {};

TEST_P(DemiDecimal, VaALOpposeDeZero) {
    const CasDemi& cas = GetParam();
    test::LocaleImposee locale(test::Americain());
    ConstructeurExif bloc(Ordre::Intel);
    // The count comes from the vector, so it cannot disagree with the number of pairs written.
    bloc.entree(Ifd::Zero, cas.tag, cas.type, quint32(cas.valeurs.size()),
                bloc.rationnels(cas.valeurs));
    const clsEXIF exif = test::LitOctets(bloc.bloc());
    QString texte;
    exif.MetaInfo(cas.tag, texte);
    EXPECT_EQ(texte.toStdString(), cas.attendu.toStdString());
}

// 1001/2000 is 0.5005 and must give 0.501, and its negative -0.501, where plain rounding of the
// scaled double would give 0.500. The last case guards the other side: 5004/10000 is close to a
// half but below it and must stay at 0.500, so a correction for halves must not lift its
// neighbours.
INSTANTIATE_TEST_SUITE_P(Cas, DemiDecimal,
                         testing::Values(CasDemi{"ListeCinqCentUnSurDeuxMille",
                                                 0x013E,
                                                 test::type::Rational,
                                                 {{1001, 2000}, {1, 1}},
                                                 "0.501/1.000"},
                                         CasDemi{"ListeDixMilliemes",
                                                 0x0211,
                                                 test::type::Rational,
                                                 {{5015, 10000}, {1003, 2000}, {299, 1000}},
                                                 "0.502/0.502/0.299"},
                                         CasDemi{"ListeSigneeNegative",
                                                 0x0214,
                                                 test::type::SRational,
                                                 {{quint32(-1001), 2000}, {1, 2}},
                                                 "-0.501/0.500"},
                                         CasDemi{"ListeSansDemiInchangee",
                                                 0x013E,
                                                 test::type::Rational,
                                                 {{5004, 10000}, {4999, 10000}},
                                                 "0.500/0.500"}),
                         [](const testing::TestParamInfo<CasDemi>& info) {
                             return std::string(info.param.nom);
                         });

} // namespace
} // namespace kalvimbra
