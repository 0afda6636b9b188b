// SPDX-License-Identifier: GPL-3.0-or-later
// The display rules of exif.ini: a label for a decoded value, then a "Format" template.

#include "exif_test_support.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Writes an exif.ini file, reads an EXIF block with it and compares the displayed texts. The
// fixture holds a temporary directory, new for each test, so no rule passes from one test to the
// next; ecritIni must come before the reading that is to use the rules. Tests with no file check
// the plain decoded text. The second half feeds malformed files from a table through the same
// reading and follows two tags, a date and an exposure time.
class ReglesAffichage : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QString ini() const { return dossier.filePath("exif.ini"); }
    // ASSERT_TRUE leaves only this function, not the test that called it; the failure is recorded
    // and the test goes on.
    void ecritIni(const QByteArray& contenu) { ASSERT_TRUE(EcritFichier(ini(), contenu)); }

    QString texte(ConstructeurExif& b, qint32 tag) const {
        QString valeur;
        LitOctets(b.bloc(), ini()).MetaInfo(tag, valeur);
        return valeur;
    }
    // An exposure of 1/250 is decoded as the text "250", the denominator alone. That is why the
    // templates below put "1/" in front and the labels use 250 as their key.
    QString exposition(quint32 denominateur) const {
        ConstructeurExif b(Ordre::Intel);
        b.rationnel(Ifd::Exif, 0x829A, 1, denominateur);
        return texte(b, 0x829A);
    }
};

TEST_F(ReglesAffichage, FormatTemplate) {
    ecritIni("[ExposureTime]\r\nFormat=1/@X s\r\n");
    EXPECT_EQ(exposition(250), "1/250 s");
}

TEST_F(ReglesAffichage, LabelIsAppliedBeforeTheTemplate) {
    ecritIni("[ExposureTime]\r\nFormat=1/@X s\r\n250=fast\r\n");
    // The label turns 250 into "fast", and the template then receives that text in place of @X.
    // The value 125 has no label and goes into the template unchanged.
    EXPECT_EQ(exposition(250), "1/fast s");
    EXPECT_EQ(exposition(125), "1/125 s");
}

TEST_F(ReglesAffichage, NamesWithoutRegardToCaseAndBlanksRemoved) {
    ecritIni("[exposuretime]\nformat =  1/@X s  \n");
    EXPECT_EQ(exposition(250), "1/250 s");
}

TEST_F(ReglesAffichage, EveryAtXIsReplacedAndOnlyUpperCase) {
    // A lone carriage return ends the lines here, so this also covers files without any line feed.
    ecritIni("[ExposureTime]\rFormat=@X-@X-@x\r");
    EXPECT_EQ(exposition(8), "8-8-@x");
}

TEST_F(ReglesAffichage, DecimalLabelFollowsTheLocale) {
    ecritIni("[FNumber]\r\n2,8=ouverte\r\n2.8=open\r\n");
    ConstructeurExif b(Ordre::Motorola);
    b.rationnel(Ifd::Zero, 0x829D, 28, 10);
    {
        // The key of a label is compared with the decoded text, and 28/10 reads "2,8" in French
        // but "2.8" in American English. The inner block ends this locale before the other one is
        // imposed.
        LocaleImposee locale(Francais());
        EXPECT_EQ(texte(b, 0x829D), "ouverte");
    }
    LocaleImposee locale(Americain());
    EXPECT_EQ(texte(b, 0x829D), "open");
}

TEST_F(ReglesAffichage, LabelCutAt1023) {
    ecritIni("[Orientation]\r\n1=" + QByteArray(1500, 'L') + "\r\n");
    ConstructeurExif b(Ordre::Intel);
    b.court(Ifd::Zero, 0x0112, 1);
    EXPECT_EQ(texte(b, 0x0112), QString(1023, u'L'));
}

TEST_F(ReglesAffichage, UncataloguedTagSection) {
    // A tag without a name of its own gets its section from its number in decimal: 41985 is
    // 0xA401.
    ecritIni("[Tag #41985]\r\n2=deux\r\n");
    ConstructeurExif b(Ordre::Intel);
    b.court(Ifd::Exif, 0xA401, 2);
    EXPECT_EQ(texte(b, 0xA401), "deux");
}

TEST_F(ReglesAffichage, Windows1252Label) {
    // The byte E9 is "é" in Windows-1252 but is not valid UTF-8 when it stands alone, so a file
    // read as UTF-8 would lose the letter.
    ecritIni("[Flash]\r\n16=d\xE9sactiv\xE9\r\n");
    ConstructeurExif b(Ordre::Intel);
    b.court(Ifd::Exif, 0x9209, 16);
    EXPECT_EQ(texte(b, 0x9209), "d\u00e9sactiv\u00e9");
}

TEST_F(ReglesAffichage, FaultyValueGetsNoRule) {
    ecritIni("[ExposureTime]\r\nFormat=1/@X s\r\n?=inconnu\r\n");
    ConstructeurExif b(Ordre::Intel);
    // An exposure of 0/1 is shown as "?". Neither the template nor the label written for "?" may
    // change it, so a faulty value stays recognisable.
    b.rationnel(Ifd::Exif, 0x829A, 0, 1);
    EXPECT_EQ(texte(b, 0x829A), "?");
}

TEST_F(ReglesAffichage, ExifOffsetRuleMovesTheSubIfd) {
    // The rule replaces the pointer's text with 0, and the date in the sub-IFD is then no longer
    // found, while the status stays 0. Rules thus act before the pointer is followed, and not only
    // on what is displayed.
    ecritIni("[ExifOffset]\r\nFormat=0\r\n");
    ConstructeurExif b(Ordre::Intel);
    b.ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
    const clsEXIF exif = LitOctets(b.bloc(), ini());
    EXPECT_EQ(exif.ReadStatus(), 0);
    QString date;
    exif.MetaInfo(0x9004, date);
    EXPECT_EQ(date, "?");
}

TEST_F(ReglesAffichage, WithoutFileTextsStayDecoded) {
    EXPECT_EQ(exposition(250), "250");
}

TEST_F(ReglesAffichage, AnEditIsSeenAtTheNextReading) {
    // The same size and the same modification time, put back an hour: only the change time and
    // the content differ.
    const QDateTime ancienne = QDateTime::currentDateTime().addSecs(-3600);
    const auto ecritAncien = [&](const QByteArray& contenu) {
        ecritIni(contenu);
        QFile fichier(ini());
        // ReadWrite opens the file without emptying it, so the rules just written survive while
        // the modification time is set back.
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fichier.setFileTime(ancienne, QFileDevice::FileModificationTime));
    };
    ecritAncien("[ExposureTime]\r\n250=vite\r\n");
    EXPECT_EQ(exposition(250), "vite");
    // Read again with nothing changed, so that rules possibly kept from the first reading give the
    // same text.
    EXPECT_EQ(exposition(250), "vite");
    ecritAncien("[ExposureTime]\r\n250=lent\r\n");
    EXPECT_EQ(exposition(250), "lent");
    ASSERT_TRUE(QFile::remove(ini()));
    EXPECT_EQ(exposition(250), "250");
}

} // namespace
} // namespace kalvimbra::test

// Hostile exif.ini files: whatever bytes the display rules hold, the reading ends with its
// status and the shot date keeps its stored text unless a well-formed rule changes it.

namespace kalvimbra::test {
namespace {

const QByteArray kDate = "2003:11:29 07:55:00";

// Steps of 89, an odd number, pass through all 256 byte values before repeating, so the 2,048
// bytes hold each value eight times, NUL, brackets and line ends included. The content is the same
// in every run.
QByteArray Binaire() {
    QByteArray octets;
    for (int i = 0; i < 2048; ++i)
        octets += char((i * 89 + 7) & 0xFF);
    return octets;
}

// An array and not a pointer, so that sizeof counts the text beyond the embedded NULs; the caller
// subtracts 1 for the terminating one.
const char kAvecNul[] = "[DateTimeDigitized]\r\nFor\0mat=@X!\r\n\0[ExposureTime]\r\n250=\0x\r\n";

struct CasIni {
    const char* nom;
    QByteArray octets;
    QString date;     // the shot date's text
    QString exposure; // the text of ExposureTime 1/250
    friend void PrintTo(const CasIni& cas, std::ostream* flux) { *flux << cas.nom; }
};

class ReliabilityExifIni : public testing::TestWithParam<CasIni> {};

TEST_P(ReliabilityExifIni, LectureEtRegles) {
    QTemporaryDir dossier;
    const QString ini = dossier.filePath(QStringLiteral("exif.ini"));
    ASSERT_TRUE(EcritFichier(ini, GetParam().octets));
    ConstructeurExif b(Ordre::Intel);
    b.rationnel(Ifd::Exif, 0x829A, 1, 250).ascii(Ifd::Exif, 0x9004, kDate);

    const clsEXIF exif = LitOctets(b.bloc(), ini);

    EXPECT_EQ(exif.ReadStatus(), 0);
    QString texte;
    exif.MetaInfo(0x9004, texte);
    EXPECT_EQ(texte, GetParam().date);
    // The second tag is read from the same object, so a rule for one tag that spilled over to the
    // other would show.
    exif.MetaInfo(0x829A, texte);
    EXPECT_EQ(texte, GetParam().exposure);
    EXPECT_FALSE(exif.ListInfo().isEmpty());
}

// Must stay after kDate: within one source file such constants are initialised in the order of
// their definitions, and the table below uses this one in turn.
const QString kDateTexte = QString::fromLatin1(kDate);

// Broken lines are passed over and leave the texts decoded: a section without its closing bracket,
// a Format without "=", an "=" without a key. A value is split at the first "=" only, so
// "1/@X=s=t" gives "1/250=s=t". The line of one megabyte is cut to 1,023 characters, which drops
// the @X at its end. A template without @X replaces the text entirely, here even that of the date.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, ReliabilityExifIni,
    testing::Values(
        CasIni{"Vide", "", kDateTexte, "250"}, CasIni{"Binaire", Binaire(), kDateTexte, "250"},
        CasIni{"UneLigneDUnMegaoctet",
               "[ExposureTime]\r\nFormat=" + QByteArray(1 << 20, 'x') + "@X\r\n", kDateTexte,
               QString(1023, u'x')},
        // "For\0mat" is no "Format" key, and a NUL before "[" makes no section.
        CasIni{"OctetsNul", QByteArray(kAvecNul, sizeof kAvecNul - 1), kDateTexte, "250"},
        CasIni{"FinsCrSeules", "[ExposureTime]\rFormat=1/@X\r", kDateTexte, "1/250"},
        CasIni{"FinsLfSeules", "[ExposureTime]\nFormat=1/@X\n", kDateTexte, "1/250"},
        CasIni{"LignesSansEgalNiSection", "Format=@X?\r\n[ExposureTime\r\nFormat\r\n=@X\r\n",
               kDateTexte, "250"},
        CasIni{"ChampsEnTrop", "[ExposureTime]\r\nFormat=1/@X=s=t\r\n", kDateTexte, "1/250=s=t"},
        CasIni{"FormatSansMarque", "[DateTimeDigitized]\r\nFormat=sans marque\r\n", "sans marque",
               "250"}),
    [](const testing::TestParamInfo<CasIni>& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
