// kalvimbra-cli exif: the reader's text for each file, a tag's text, and the read statuses.

#include "cli_fixture.h"

#include "cli/exif_command.h"
#include "common/exif_builder.h"
#include "common/exif_corpus.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Adds two files to the photo folder: photo.jpg with three text tags and sans-exif.jpg without any
// Exif data. The tests go through exif, which puts the subcommand and the data folder before their
// arguments.
class ExifCli : public CliTest {
protected:
    QString photo(const char* nom) const { return dansPhotos(QString::fromLatin1(nom)); }

    void SetUp() override {
        // Must come first: it creates the photo folder that ecrit writes to.
        CliTest::SetUp();
        ConstructeurExif exif;
        exif.ascii(Ifd::Zero, 0x010F, "Canon").ascii(Ifd::Zero, 0x0110, "EOS 300D");
        exif.ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
        ecrit(QStringLiteral("photo.jpg"), JpegAvecSegment(exif.segment()));
        ecrit(QStringLiteral("sans-exif.jpg"), JpegSansExif());
    }

    ExecutionCli exif(const QStringList& arguments) {
        return LanceCli(
            QStringList{QStringLiteral("exif"), QStringLiteral("--data-dir"), donnees()} +
            arguments);
    }
};

TEST_F(ExifCli, UnFichierUneLigneParBalise) {
    const ExecutionCli execution = exif({photo("photo.jpg")});
    // ExifOffset is the place of the sub-directory, counted from the TIFF header: 8 bytes of
    // header, 2 for the entry count, 3 entries of 12 and 4 for the next-directory link make 50.
    // Another main-directory tag in SetUp would change this text.
    EXPECT_EQ(execution.sortie, QStringLiteral("Make: Canon\nModel: EOS 300D\nExifOffset: 50\n"
                                               "DateTimeDigitized: 2003:11:29 07:55:00\n"))
        << execution.sortie.toStdString();
    EXPECT_EQ(execution.erreurs, QString());
    EXPECT_EQ(execution.code, 0);
}

TEST_F(ExifCli, LesReglesDAffichageViennentDuDossierDeDonnees) {
    QFile ini(donnees() + QStringLiteral("/exif.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Two rules apply in turn to tag 271, which is 0x010F, Make: the value Canon is replaced by
    // "Canon Inc.", then Format puts that in place of @X, giving "Marque Canon Inc.".
    ini.write("[Make]\r\nCanon=Canon Inc.\r\nFormat=Marque @X\r\n");
    // Closing flushes the text to disk before the program opens the file by itself.
    ini.close();
    const ExecutionCli execution =
        exif({QStringLiteral("--tag"), QStringLiteral("271"), photo("photo.jpg")});
    EXPECT_EQ(execution.sortie, QStringLiteral("Marque Canon Inc.\n"));
}

// With several files each text stands under a header with the path as it was given. A file that
// cannot be read does not stop the run: it gets its own line and takes the exit code to 2, above
// the 1 that a file without Exif gives.
TEST_F(ExifCli, PlusieursFichiersChacunSousSonNom) {
    const QString absent = photo("absent.jpg");
    const ExecutionCli execution = exif({photo("sans-exif.jpg"), photo("photo.jpg"), absent});
    EXPECT_EQ(execution.sortie,
              QStringLiteral("==> %1 <==\nFile is not in EXIF format.\n"
                             "==> %2 <==\nMake: Canon\nModel: EOS 300D\nExifOffset: 50\n"
                             "DateTimeDigitized: 2003:11:29 07:55:00\n"
                             "==> %3 <==\nCould not open the file.\n")
                  .arg(photo("sans-exif.jpg"), photo("photo.jpg"), absent));
    EXPECT_EQ(execution.code, 2);
}

TEST_F(ExifCli, LeSegmentExifEntierAuDelaDe4096Octets) {
    ecrit(QStringLiteral("loin.jpg"), JpegExifApresApp13("2003:11:29 07:55:00"));
    const ExecutionCli execution =
        exif({QStringLiteral("--tag"), QStringLiteral("0x9004"), photo("loin.jpg")});
    EXPECT_EQ(execution.sortie, QStringLiteral("2003:11:29 07:55:00\n"));
    EXPECT_EQ(execution.code, 0);
}

// 0x9004 is 9 × 4096 + 4 = 36868, so the three spellings name one tag. With --tag there are no
// headers: each file gives one line, in the order of the arguments, and "?" keeps the place of a
// file without Exif, which also sets the code to 1.
TEST_F(ExifCli, UneBaliseUneLigneParFichier) {
    for (const char* balise : {"0x9004", "0X9004", "36868"}) {
        const ExecutionCli execution = exif({QStringLiteral("--tag"), QString::fromLatin1(balise),
                                             photo("photo.jpg"), photo("sans-exif.jpg")});
        EXPECT_EQ(execution.sortie, QStringLiteral("2003:11:29 07:55:00\n?\n")) << balise;
        EXPECT_EQ(execution.code, 1) << balise;
    }
}

// The same "?" as for a file without Exif, but the code stays 0: the file was read, it just lacks
// this tag.
TEST_F(ExifCli, UneBaliseAbsenteDonneUnPointDInterrogation) {
    const ExecutionCli execution =
        exif({QStringLiteral("--tag"), QStringLiteral("0x9003"), photo("photo.jpg")});
    EXPECT_EQ(execution.sortie, QStringLiteral("?\n"));
    EXPECT_EQ(execution.code, 0);
}

// A text given to --tag and the number expected from it. nullopt stands for a refused text, which
// keeps it apart from 0, a valid number.
struct CasBalise {
    const char* nom;
    const char* texte;
    std::optional<qint32> numero;
};

void PrintTo(const CasBalise& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class NumeroDeBalise : public ::testing::TestWithParam<CasBalise> {};

TEST_P(NumeroDeBalise, EnDecimalOuEnHexadecimal) {
    EXPECT_EQ(NumeroBalise(QString::fromLatin1(GetParam().texte)), GetParam().numero);
}

// The range is that of 16 bits: 0xFFFF passes and 65536, one more, is refused. "010" is 10 and not
// 8, as a leading zero does not mean octal. "+5" and " 5" are refused although QString::toInt
// alone would take them.
INSTANTIATE_TEST_SUITE_P(
    Cli, NumeroDeBalise,
    ::testing::Values(
        CasBalise{"Decimal", "36868", 36868}, CasBalise{"Hexadecimal", "0x9004", 36868},
        CasBalise{"HexadecimalMajuscules", "0XA002", 0xA002}, CasBalise{"Zero", "0", 0},
        CasBalise{"LePlusGrand", "0xFFFF", 0xFFFF}, CasBalise{"ZeroEnTeteNEstPasOctal", "010", 10},
        CasBalise{"TropGrand", "65536", std::nullopt}, CasBalise{"Negatif", "-1", std::nullopt},
        CasBalise{"Signe", "+5", std::nullopt}, CasBalise{"Blancs", " 5", std::nullopt},
        CasBalise{"HexadecimalSansChiffres", "0x", std::nullopt},
        CasBalise{"HexadecimalFautif", "0x1G", std::nullopt},
        CasBalise{"Lettres", "abc", std::nullopt}, CasBalise{"Vide", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
