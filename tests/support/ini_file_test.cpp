// SPDX-License-Identifier: GPL-3.0-or-later
// The INI lookup of exif.ini, with the meaning of GetPrivateProfileStringA.

#include "support/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Gives raw bytes to IniFile::FromBytes and compares what Value returns for a section and a key.
// The table covers the parsing rules one by one; the tests after it cover a very large file, a
// Unicode property that the lookup depends on, and reading from disk. A missing section, a missing
// key and an empty value all come back as an empty string, so the table cannot tell them apart.
struct CasIni {
    const char* nom;
    QByteArray contenu;
    QString section;
    QString cle;
    QString attendu;
};

// File contents are Windows-1252 bytes while lookups are Unicode: the key bytes C9 74 E9 are found
// as "éTÉ". In a new row, end the literal after a hex escape if the next character is a hex digit,
// or the escape will swallow it. Asking for ";16" shows that a comment line is not stored as a
// key, and asking for "166" that the key "16" does not match as a prefix. A value of 1500
// characters comes back cut to its first 1023.
const CasIni casIni[] = {
    {"Simple", "[Flash]\r\n16=off\r\n", "Flash", "16", "off"},
    {"SectionWithoutRegardToCase", "[FLASH]\r\n16=off\r\n", "flash", "16", "off"},
    {"KeyWithoutRegardToCase", "[Flash]\r\nFORMAT=@X\r\n", "Flash", "format", "@X"},
    {"AccentedKeyWithoutRegardToCase", "[Flash]\r\n\xC9t\xE9=summer\r\n", "Flash", "\u00e9T\u00c9",
     "summer"},
    {"BlanksAroundValueRemoved", "[Flash]\r\n16 = \t off  \r\n", "Flash", "16", "off"},
    {"BlanksInsideValueKept", "[Flash]\r\n16=flash  off\r\n", "Flash", "16", "flash  off"},
    {"BlanksAroundSectionName", "  [ Flash ]  \r\n16=off\r\n", "Flash", "16", "off"},
    {"LoneLineFeeds", "[Flash]\n16=off\n17=on\n", "Flash", "17", "on"},
    {"LoneCarriageReturns", "[Flash]\r16=off\r17=on", "Flash", "17", "on"},
    {"LastLineWithoutEnd", "[Flash]\r\n16=off", "Flash", "16", "off"},
    {"Windows1252Value", "[Flash]\r\n16=d\xE9sactiv\xE9\r\n", "Flash", "16", "d\u00e9sactiv\u00e9"},
    {"ValueKeepsItsEqualSigns", "[Flash]\r\n16=a=b\r\n", "Flash", "16", "a=b"},
    {"KeyOfTheOtherSection", "[Flash]\r\n16=off\r\n[Orientation]\r\n1=up\r\n", "Flash", "1", ""},
    {"MissingSection", "[Flash]\r\n16=off\r\n", "Orientation", "16", ""},
    {"MissingKey", "[Flash]\r\n16=off\r\n", "Flash", "17", ""},
    {"KeyBeforeAnySectionIgnored", "16=off\r\n[Flash]\r\n", "Flash", "16", ""},
    {"EmptyValue", "[Flash]\r\n16=\r\n", "Flash", "16", ""},
    {"FirstKeyWins", "[Flash]\r\n16=first\r\n16=second\r\n", "Flash", "16", "first"},
    {"SectionsOfOneNameMerged", "[Flash]\r\n16=off\r\n[Other]\r\n[flash]\r\n17=on\r\n", "Flash",
     "17", "on"},
    {"CommentLineIgnored", "[Flash]\r\n;16=off\r\n", "Flash", ";16", ""},
    {"LineWithoutEqualSignIgnored", "[Flash]\r\n16\r\n16=off\r\n", "Flash", "16", "off"},
    {"SectionWithoutClosingBracket", "[Flash\r\n16=off\r\n", "Flash", "16", "off"},
    {"LookupNameBlanksIgnored", "[Make]\r\nCanon=C\r\n", "Make", "Canon   ", "C"},
    {"ValueCutAt1023", "[Flash]\r\n16=" + QByteArray(1500, 'v') + "\r\n", "Flash", "16",
     QString(1023, u'v')},
    {"EmptyFile", "", "Flash", "16", ""},
    {"CaseFoldedBeyondAscii", "[\xC9t\xE9]\r\n\xC0=a\r\n", "\u00e9T\u00c9", "\u00e0", "a"},
    {"SectionNamesThatOnlyLookAlike", "[Flash]\r\n16=off\r\n", "Flash ", "16", "off"},
    {"KeyOfOtherLength", "[Flash]\r\n16=off\r\n", "Flash", "166", ""},
};

// Without this, GoogleTest would describe a failing case by the bytes of its struct.
void PrintTo(const CasIni& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class LectureIni : public ::testing::TestWithParam<CasIni> {};

TEST_P(LectureIni, Value) {
    EXPECT_EQ(IniFile::FromBytes(GetParam().contenu).Value(GetParam().section, GetParam().cle),
              GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, LectureIni, ::testing::ValuesIn(casIni),
                         [](const auto& info) { return std::string(info.param.nom); });

// A file of many sections and keys (a hostile or generated exif.ini) is read and looked up
// without comparing every name with every other.
TEST(FichierIni, ManySectionsAndKeys) {
    // Comparing each name with all earlier ones would take about 20 billion comparisons for this
    // many sections, and as many again for the keys, which would show as a test that hardly ends.
    constexpr int kNombre = 200000;
    QByteArray contenu;
    for (int i = 0; i < kNombre; ++i)
        contenu += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    contenu += "[Grande]\r\n";
    // The first loop makes many sections of one key, this one a single section of many keys, so
    // both lookups are put under load.
    for (int i = 0; i < kNombre; ++i)
        contenu += "K" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    contenu += "[s0]\r\nk=second\r\n"; // merged into [S0], where the first value wins
    const IniFile fichier = IniFile::FromBytes(contenu);
    // A step of 997 samples 201 positions, from 0 to 199400. Names are asked for in the other
    // case, so folding is tested at this size too.
    for (int i = 0; i < kNombre; i += 997) {
        EXPECT_EQ(fichier.Value(QString("s%1").arg(i), u"K"), QString::number(i));
        EXPECT_EQ(fichier.Value(u"grande", QString("k%1").arg(i)), QString::number(i));
    }
    EXPECT_EQ(fichier.Value(u"S0", u"k"), "0");
    // The sections run from S0 to S199999, so S200000 is the first number that was not written.
    EXPECT_EQ(fichier.Value(QString("S%1").arg(kNombre), u"k"), "");
}

// The lookup folds names in place, one UTF-16 unit for one: it relies on case folding keeping
// every code point in its plane, and a surrogate half unchanged.
TEST(FichierIni, CaseFoldingKeepsEachCodePointInItsPlane) {
    // Covers the whole Unicode range with surrogates included. ASSERT stops at the first bad code
    // point instead of reporting each one.
    for (char32_t point = 0; point <= 0x10FFFF; ++point) {
        const char32_t plie = QChar::toCaseFolded(point);
        // A fold that crossed U+FFFF would turn one unit into two, or two into one, and no longer
        // fit in place. U+10400 folds to U+10428, for example, and both take two units.
        ASSERT_EQ(QChar::requiresSurrogates(plie), QChar::requiresSurrogates(point))
            << quint32(point);
        if (QChar::isSurrogate(point)) {
            ASSERT_EQ(plie, point);
        }
    }
}

TEST(FichierIni, MissingFileIsEmpty) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("absent.ini");
    EXPECT_TRUE(IniFile::FromFile(CheminNatif::depuisTexte(chemin)).IsEmpty());
    // A folder exists but has no bytes to read as a file; it must give an empty result as well,
    // not an error.
    EXPECT_TRUE(IniFile::FromFile(CheminNatif::depuisTexte(dossier.path())).IsEmpty());
}

TEST(FichierIni, ReadFromAFile) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("exif.ini");
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("[Flash]\r\n16=off\r\n");
    // QFile buffers its writes; closing puts the bytes on disk before FromFile opens the same
    // path.
    fichier.close();
    EXPECT_EQ(IniFile::FromFile(CheminNatif::depuisTexte(chemin)).Value(u"Flash", u"16"), "off");
}

} // namespace
} // namespace kalvimbra
