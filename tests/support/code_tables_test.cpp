// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/code_tables.h"

#include "kept/code_tables.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <iconv.h>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

// Checks the 256-entry character tables and the conversion that runs a text through one of them by
// way of Windows-1252. OctetsOem shows the codes looked up as plain bytes, by encoding the
// converted text back to Windows-1252. That works because each byte has a character of its own
// there, which the Windows1252 tests establish. The tables are then compared with known codes,
// with iconv and with their own inverse.
QByteArray OctetsOem(const QString& texte) {
    return EncodeWindows1252(ConvertitTexte(texte, TableAnsiAscii()));
}

// Character n of the result comes from byte n. The one-byte QByteArray is built from a count and a
// value, so that byte 0 is kept rather than read as the end of a string.
QString TousLesCaracteres() {
    QString texte;
    for (int code = 0; code < 256; ++code)
        texte += DecodeWindows1252(QByteArray(1, static_cast<char>(code)));
    return texte;
}

TEST(ConvertitTexte, EmptyTextGivesEmptyText) {
    EXPECT_EQ(ConvertitTexte(QString(), TableAnsiAscii()), QString());
    EXPECT_EQ(ConvertitTexte(QString(), TableIdentite()), QString());
}

TEST(ConvertitTexte, CameraPutsCodePage850BytesIntoTheFile) {
    // "é" is 0xE9 in Windows-1252 and 0x82 in code page 850.
    EXPECT_EQ(OctetsOem(u"Caméra"_s), QByteArray("Cam\x82ra"));
}

struct CasOem {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores.
    const char* nom;
    const char16_t* texte;
    // Read up to the first zero byte, so a case cannot expect code 0.
    const char* octets;
};

class AnsiVersOem : public ::testing::TestWithParam<CasOem> {};

TEST_P(AnsiVersOem, GivesTheCodePage850Bytes) {
    EXPECT_EQ(OctetsOem(QString::fromUtf16(GetParam().texte)), QByteArray(GetParam().octets));
}

// Characters without a place in code page 850 take a near one, as œ becomes "o" and the curly
// apostrophe a straight one, or else "?". The last case fails earlier: ł has no Windows-1252 byte,
// is looked up as "?", and "?" maps to itself.
INSTANTIATE_TEST_SUITE_P(
    Lettres, AnsiVersOem,
    ::testing::Values(CasOem{"e_aigu", u"é", "\x82"}, CasOem{"e_grave", u"è", "\x8A"},
                      CasOem{"a_grave", u"à", "\x85"}, CasOem{"c_cedille", u"ç", "\x87"},
                      CasOem{"u_grave", u"ù", "\x97"}, CasOem{"y_trema", u"ÿ", "\x98"},
                      CasOem{"E_aigu_majuscule", u"É", "\x90"},
                      CasOem{"espace_insecable", u"\u00A0", "\xFF"},
                      CasOem{"ascii_inchange", u"Az09 .,;:!?-_()[]{}'\"", "Az09 .,;:!?-_()[]{}'\""},
                      CasOem{"apostrophe_typographique", u"\u2019", "'"},
                      CasOem{"tiret_cadratin", u"\u2014", "-"}, CasOem{"euro", u"€", "?"},
                      CasOem{"f_crosse", u"ƒ", "\x9F"}, CasOem{"croix", u"†", "\xC5"},
                      CasOem{"oe", u"œ", "o"}, CasOem{"puce", u"•", "\x07"},
                      CasOem{"hors_windows1252", u"ł", "?"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The upper half of the table must be the ordinary code page correspondence: glibc's converter
// is an independent source for it.
TEST(TableAnsiAscii, UpperHalfAgreesWithIconv) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t conversion = iconv_open("IBM850", "CP1252");
    ASSERT_NE(conversion, reinterpret_cast<iconv_t>(-1)) << "iconv lacks CP1252 or IBM850";
    int compares = 0;
    // Starts at 0xA0 because below it the table also gives near characters, such as "o" for œ,
    // where a strict converter reports a failure.
    for (int code = 0xA0; code <= 0xFF; ++code) {
        char entree = static_cast<char>(code);
        char sortie[8] = {};
        // iconv advances these pointers and lowers the remaining counts, so they are set anew for
        // each code; the distance pointeurSortie has moved is the number of bytes written.
        char* pointeurEntree = &entree;
        char* pointeurSortie = sortie;
        size_t resteEntree = 1;
        size_t resteSortie = sizeof sortie;
        const size_t resultat =
            iconv(conversion, &pointeurEntree, &resteEntree, &pointeurSortie, &resteSortie);
        // A character the converter cannot map is not checked here.
        if (resultat == static_cast<size_t>(-1) || pointeurSortie - sortie != 1)
            continue;
        ++compares;
        EXPECT_EQ(TableAnsiAscii()[code], static_cast<unsigned char>(sortie[0]))
            << "code 0x" << std::hex << code;
    }
    iconv_close(conversion);
    // All 96 codes from 0xA0 to 0xFF must have been compared; otherwise a converter that mapped
    // nothing would let the test pass.
    EXPECT_EQ(compares, 96);
}

TEST(TableAnsiAscii, LowerHalfIsIdentity) {
    for (int code = 0; code < 0x80; ++code)
        EXPECT_EQ(TableAnsiAscii()[code], code);
}

TEST(TableIdentite, EveryTextComesBackUnchanged) {
    const QString texte = TousLesCaracteres();
    EXPECT_EQ(ConvertitTexte(texte, TableIdentite()), texte);
}

TEST(TableAsciiEbcdic, MatchesKnownCodes) {
    EXPECT_EQ(TableAsciiEbcdic()[u'A'], 0xC1);
    EXPECT_EQ(TableAsciiEbcdic()[u'a'], 0x81);
    EXPECT_EQ(TableAsciiEbcdic()[u'0'], 0xF0);
    EXPECT_EQ(TableAsciiEbcdic()[u' '], 0x40);
    EXPECT_EQ(TableAsciiEbcdic()[0x04], 0x37);
    EXPECT_EQ(TableAsciiEbcdic()[0x9F], 0xE1);
    EXPECT_EQ(TableAsciiEbcdic()[0xFF], 0xFF);
}

TEST(TableAsciiEbcdic, IsAPermutationUndoneByTheInverse) {
    std::array<bool, 256> vu{};
    for (int code = 0; code < 256; ++code) {
        // Asserted first, since the value is then used as an index into vu. 256 values below 256
        // without a repeat make a permutation.
        ASSERT_LT(TableAsciiEbcdic()[code], 256);
        EXPECT_FALSE(vu[TableAsciiEbcdic()[code]]);
        vu[TableAsciiEbcdic()[code]] = true;
        EXPECT_EQ(TableEbcdicAscii()[TableAsciiEbcdic()[code]], code);
    }
}

TEST(ConvertitTexte, EbcdicAndBackGivesTheTextItStartedFrom) {
    const QString texte = TousLesCaracteres();
    EXPECT_EQ(ConvertitTexte(ConvertitTexte(texte, TableAsciiEbcdic()), TableEbcdicAscii()), texte);
}

// A character outside Windows-1252 is looked up as "?", not dropped or looked up by its value.
TEST(ConvertitTexte, MissingCharacterIsLookedUpAsQuestionMark) {
    EXPECT_EQ(ConvertitTexte(u"ł"_s, TableAsciiEbcdic()),
              ConvertitTexte(u"?"_s, TableAsciiEbcdic()));
    // ł is U+0142: cut to its low byte it would be 0x42 and come back as "B".
    EXPECT_EQ(ConvertitTexte(u"ł"_s, TableIdentite()), u"?"_s);
}

TEST(Windows1252, EveryByteDecodesToOneCharacterAndEncodesBack) {
    QByteArray octets;
    for (int code = 0; code < 256; ++code)
        octets += static_cast<char>(code);
    const QString texte = DecodeWindows1252(octets);
    ASSERT_EQ(texte.size(), 256);
    EXPECT_EQ(EncodeWindows1252(texte), octets);
}

TEST(Windows1252, DecodesTheSpecialRangeAndTheUnassignedCodes) {
    EXPECT_EQ(DecodeWindows1252("\x80"), u"€"_s);
    EXPECT_EQ(DecodeWindows1252("\x92"), u"\u2019"_s);
    EXPECT_EQ(DecodeWindows1252("\x9F"), u"Ÿ"_s);
    // The five bytes without a Windows-1252 character decode to the control character of the same
    // value, so that they too can be encoded back.
    EXPECT_EQ(DecodeWindows1252("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D"_s);
    EXPECT_EQ(DecodeWindows1252("\xE9"), u"é"_s);
}

TEST(Windows1252, MissingCharactersEncodeAsQuestionMarks) {
    // Four question marks for three characters: U+1F600 takes two UTF-16 units and each gives one.
    // U+0080 is missing because byte 0x80 belongs to the euro sign.
    EXPECT_EQ(EncodeWindows1252(u"a\u0080ł\U0001F600b"_s), QByteArray("a????b"));
    EXPECT_FALSE(RepresentableEnWindows1252(QChar(0x0080)));
    EXPECT_FALSE(RepresentableEnWindows1252(QChar(0x0142)));
    EXPECT_TRUE(RepresentableEnWindows1252(QChar(0x20AC)));
    // Unlike U+0080, U+008D is representable: byte 0x8D has no other character.
    EXPECT_TRUE(RepresentableEnWindows1252(QChar(0x008D)));
}

} // namespace
} // namespace kalvimbra
