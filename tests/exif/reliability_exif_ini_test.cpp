// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile exif.ini files: whatever bytes the display rules hold, the reading ends with its
// status and the shot date keeps its stored text unless a well-formed rule changes it.

#include "exif_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

const QByteArray kDate = "2003:11:29 07:55:00";

QByteArray Binaire() {
    QByteArray octets;
    for (int i = 0; i < 2048; ++i)
        octets += char((i * 89 + 7) & 0xFF);
    return octets;
}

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
    exif.MetaInfo(0x829A, texte);
    EXPECT_EQ(texte, GetParam().exposure);
    EXPECT_FALSE(exif.ListInfo().isEmpty());
}

const QString kDateTexte = QString::fromLatin1(kDate);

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
