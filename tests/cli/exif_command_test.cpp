// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli exif: the reader's text for each file, a tag's text, and the read statuses.

#include "cli_fixture.h"

#include "cli/exif_command.h"
#include "common/bmff_builder.h"
#include "common/exif_builder.h"
#include "common/exif_corpus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

// Runs the exif command in the tests' own process layer through LanceCli, then compares its
// output, its error text and its exit code. Every test starts with two photos on disk, one with a
// camera and a digitizing date, the other with no EXIF; tests add the odd files they need. The
// expected codes form a scale: 0 when the files were read, 1 when one holds no EXIF, 2 when one
// cannot be read or an argument is refused. The end of the file checks the parsing of tag numbers
// directly, without a command.
class ExifCli : public CliTest {
protected:
    QString photo(const char* nom) const { return dansPhotos(QString::fromLatin1(nom)); }

    // This override hides the base version, so CliTest::SetUp has to be called by name before the
    // photos are written.
    void SetUp() override {
        CliTest::SetUp();
        ConstructeurExif exif;
        // 0x010F (271) is Make and 0x0110 (272) is Model. The shot date goes in 0x9004
        // (DateTimeDigitized) alone: tests below rely on 0x9003 (DateTimeOriginal) being absent.
        exif.ascii(Ifd::Zero, 0x010F, "Canon").ascii(Ifd::Zero, 0x0110, "EOS 300D");
        exif.ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
        ecrit(QStringLiteral("photo.jpg"), JpegAvecSegment(exif.segment()));
        ecrit(QStringLiteral("sans-exif.jpg"), JpegSansExif());
    }

    // The data folder is given on each call, so a rules file written there by a test before the
    // call is taken into account. The caller's options and files follow it.
    ExecutionCli exif(const QStringList& arguments) {
        return LanceCli(
            QStringList{QStringLiteral("exif"), QStringLiteral("--data-dir"), donnees()} +
            arguments);
    }
};

TEST_F(ExifCli, UnFichierUneLigneParBalise) {
    const ExecutionCli execution = exif({photo("photo.jpg")});
    // The offset 50 is the size of all that precedes the Exif directory: 8 bytes of TIFF header,
    // then a first directory of 2 + 3 x 12 + 4 = 42 bytes for Make, Model and the pointer itself.
    // One more tag in that directory during SetUp would change it. With a single file, no line
    // carries the file's name.
    EXPECT_EQ(execution.sortie, QStringLiteral("Make: Canon\nModel: EOS 300D\nExifOffset: 50\n"
                                               "DateTimeDigitized: 2003:11:29 07:55:00\n"))
        << execution.sortie.toStdString();
    EXPECT_EQ(execution.erreurs, QString());
    EXPECT_EQ(execution.code, 0);
}

// A CR3 file keeps the camera in CMT1 and the shot date in CMT2: both are listed, and a clock
// shift for that camera moves that date.
TEST_F(ExifCli, UnCr3DonneSonAppareilEtSaDate) {
    ConstructeurExif ifd0;
    ifd0.ascii(Ifd::Zero, 0x010F, "Canon").ascii(Ifd::Zero, 0x0110, "Canon EOS R5");
    // Each CMT block is a TIFF structure of its own, so the date sits in its first directory, not
    // behind an Exif pointer. That is why the listing below has no ExifOffset line.
    ConstructeurExif cmt2;
    cmt2.ascii(Ifd::Zero, 0x9003, "2022:08:01 09:10:11");
    ecrit(QStringLiteral("IMG_0001.CR3"), Cr3(ifd0.tiff(), cmt2.tiff()));

    const ExecutionCli lu = exif({photo("IMG_0001.CR3")});
    EXPECT_EQ(lu.sortie, QStringLiteral("Make: Canon\nModel: Canon EOS R5\n"
                                        "DateTimeOriginal: 2022:08:01 09:10:11\n"));
    EXPECT_EQ(lu.code, 0);
    // The filter keeps the JPEG files of SetUp out of the result, and its lower case still matches
    // the .CR3 extension. With one hour added, 09:10:11 becomes 10:10:11, shown as 10h10; -n
    // leaves the file under its old name.
    const ExecutionCli nomme =
        renomme({QStringLiteral("-n"), QStringLiteral("-f"), QStringLiteral("*.cr3"),
                 QStringLiteral("--shift"), QStringLiteral("+01:00"),
                 QStringLiteral("--shift-model"), QStringLiteral("Canon EOS R5"),
                 QStringLiteral("-t"), QStringLiteral("<DateCliche> <HeureCliche>")});
    EXPECT_EQ(nomme.sortie, QStringLiteral("IMG_0001.CR3 -> 2022-08-01 10h10.CR3\n"));
}

TEST_F(ExifCli, LesReglesDAffichageViennentDuDossierDeDonnees) {
    QFile ini(donnees() + QStringLiteral("/exif.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Two rules apply in turn: the value Canon is replaced by Canon Inc., then Format puts that
    // result in place of @X. The file has CRLF line ends, and no carriage return may reach the
    // output.
    ini.write("[Make]\r\nCanon=Canon Inc.\r\nFormat=Marque @X\r\n");
    ini.close();
    const ExecutionCli execution =
        exif({QStringLiteral("--tag"), QStringLiteral("271"), photo("photo.jpg")});
    EXPECT_EQ(execution.sortie, QStringLiteral("Marque Canon Inc.\n"));
}

TEST_F(ExifCli, PlusieursFichiersChaqueLigneCommenceParSonNom) {
    const QString absent = photo("absent.jpg");
    // A file that fails does not stop the ones after it. The messages keep the order of the
    // arguments, and the exit code is the gravest one: 2 for the absent file outweighs 1 for the
    // file without EXIF.
    const ExecutionCli execution = exif({photo("sans-exif.jpg"), photo("photo.jpg"), absent});
    EXPECT_EQ(execution.sortie, QStringLiteral("%1:Make: Canon\n%1:Model: EOS 300D\n"
                                               "%1:ExifOffset: 50\n"
                                               "%1:DateTimeDigitized: 2003:11:29 07:55:00\n")
                                    .arg(photo("photo.jpg")));
    EXPECT_EQ(execution.erreurs, QStringLiteral("Aucune information EXIF dans %1.\n"
                                                "Impossible d'ouvrir %2 : fichier introuvable.\n")
                                     .arg(photo("sans-exif.jpg"), absent));
    EXPECT_EQ(execution.code, 2);
}

TEST_F(ExifCli, MoinsGrandHEtMoinsPetitHChoisissentLeNom) {
    const QString date = QStringLiteral("2003:11:29 07:55:00");
    const QStringList tag{QStringLiteral("--tag"), QStringLiteral("DateTimeDigitized")};
    // By default the name appears only when several files are given. -H forces it for a single
    // file, and --no-filename removes it for two. The same photo given twice yields two lines, as
    // duplicates are not merged.
    EXPECT_EQ(exif(tag + QStringList{QStringLiteral("-H"), photo("photo.jpg")}).sortie,
              photo("photo.jpg") + u':' + date + u'\n');
    EXPECT_EQ(exif(tag + QStringList{QStringLiteral("--no-filename"), photo("photo.jpg"),
                                     photo("photo.jpg")})
                  .sortie,
              date + u'\n' + date + u'\n');
    const ExecutionCli lesDeux =
        exif({QStringLiteral("-H"), QStringLiteral("-h"), photo("photo.jpg")});
    EXPECT_EQ(lesDeux.code, 2);
    EXPECT_TRUE(lesDeux.erreurs.startsWith(QStringLiteral("Les options -H et -h s'excluent.\n")));
}

// The reasons come from the system; each goes to the error stream with the file's name.
TEST_F(ExifCli, UnDossierUnFichierAbsentOuVideDisentPourquoi) {
    ASSERT_TRUE(QDir(photos()).mkdir(QStringLiteral("dossier")));
    const ExecutionCli dossier = exif({photo("dossier")});
    EXPECT_EQ(dossier.sortie, QString());
    EXPECT_EQ(dossier.erreurs,
              QStringLiteral("Impossible de lire %1 : c'est un dossier.\n").arg(photo("dossier")));
    EXPECT_EQ(dossier.code, 2);

    const ExecutionCli absent =
        exif({QStringLiteral("--tag"), QStringLiteral("271"), photo("absent.jpg")});
    EXPECT_EQ(absent.sortie, QString());
    EXPECT_EQ(
        absent.erreurs,
        QStringLiteral("Impossible d'ouvrir %1 : fichier introuvable.\n").arg(photo("absent.jpg")));
    EXPECT_EQ(absent.code, 2);

    // An empty file can be opened, so it counts as a file without EXIF (code 1), not as a failed
    // read (code 2).
    ecrit(QStringLiteral("vide.jpg"), QByteArray());
    const ExecutionCli vide = exif({photo("vide.jpg")});
    EXPECT_EQ(vide.erreurs,
              QStringLiteral("Aucune information EXIF dans %1 : le fichier est vide.\n")
                  .arg(photo("vide.jpg")));
    EXPECT_EQ(vide.code, 1);
}

// A pipe with no writer and a link to a device are refused at once, never read.
TEST_F(ExifCli, UnTubeOuUnPeripheriqueNeSontPasLus) {
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero has no end,
    // so a command that tried to read either would hang this test instead of failing it. The mode
    // 0600 grants reading, which leaves the file's type as the only ground for refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(photo("tube.jpg")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(photo("zero.jpg")).constData()), 0);
    for (const QString& chemin : {photo("tube.jpg"), photo("zero.jpg")}) {
        const ExecutionCli execution = exif({chemin});
        EXPECT_EQ(execution.sortie, QString());
        EXPECT_EQ(execution.erreurs,
                  QStringLiteral("Impossible de lire %1 : ce n'est pas un fichier ordinaire.\n")
                      .arg(chemin));
        EXPECT_EQ(execution.code, 2);
    }
}

TEST_F(ExifCli, UnFichierSansDroitDeLectureDonneLaRaisonDuSysteme) {
    // Root passes over permission bits, so the open would succeed and the expected message would
    // not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lit un fichier sans droit de lecture";
    QFile::setPermissions(photo("photo.jpg"), QFileDevice::WriteOwner);
    const ExecutionCli refuse = exif({photo("photo.jpg")});
    QFile::setPermissions(photo("photo.jpg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(refuse.sortie, QString());
    EXPECT_EQ(
        refuse.erreurs,
        QStringLiteral("Impossible d'ouvrir %1 : permission refusée.\n").arg(photo("photo.jpg")));
    EXPECT_EQ(refuse.code, 2);
}

TEST_F(ExifCli, LeSegmentExifEntierAuDelaDe4096Octets) {
    ecrit(QStringLiteral("loin.jpg"), JpegExifApresApp13("2003:11:29 07:55:00"));
    const ExecutionCli execution =
        exif({QStringLiteral("--tag"), QStringLiteral("0x9004"), photo("loin.jpg")});
    EXPECT_EQ(execution.sortie, QStringLiteral("2003:11:29 07:55:00\n"));
    EXPECT_EQ(execution.code, 0);
}

TEST_F(ExifCli, UneBaliseUneLigneParFichier) {
    // Five spellings of one tag: 0x9004 is 9 x 4096 + 4 = 36868, the prefix may be x or X, and the
    // name ignores case.
    for (const char* balise :
         {"0x9004", "0X9004", "36868", "DateTimeDigitized", "datetimedigitized"}) {
        const ExecutionCli execution = exif({QStringLiteral("--tag"), QString::fromLatin1(balise),
                                             photo("photo.jpg"), photo("sans-exif.jpg")});
        // Two files were given, so the line carries a name even though only one file has something
        // to print. The other appears on the error stream alone.
        EXPECT_EQ(execution.sortie, photo("photo.jpg") + QStringLiteral(":2003:11:29 07:55:00\n"))
            << balise;
        EXPECT_EQ(execution.erreurs,
                  QStringLiteral("Aucune information EXIF dans %1.\n").arg(photo("sans-exif.jpg")))
            << balise;
        EXPECT_EQ(execution.code, 1) << balise;
    }
    const ExecutionCli inconnue =
        exif({QStringLiteral("--tag"), QStringLiteral("DateDuCliche"), photo("photo.jpg")});
    EXPECT_EQ(inconnue.code, 2);
    EXPECT_TRUE(inconnue.erreurs.startsWith(QStringLiteral(
        "Balise inconnue : « DateDuCliche » (un nom comme DateTimeOriginal, ou un numéro comme "
        "36867 ou 0x9003).\n")));
}

TEST_F(ExifCli, UneBaliseAbsenteDonneUnPointDInterrogation) {
    const ExecutionCli execution =
        exif({QStringLiteral("--tag"), QStringLiteral("0x9003"), photo("photo.jpg")});
    // The photo has EXIF but not this tag, so the command still prints one line and succeeds,
    // unlike a file with no EXIF at all, which gives a message and code 1.
    EXPECT_EQ(execution.sortie, QStringLiteral("?\n"));
    EXPECT_EQ(execution.code, 0);
}

struct CasBalise {
    const char* nom;
    const char* texte;
    // std::nullopt means that the text is refused as a number.
    std::optional<qint32> numero;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasBalise; otherwise failure reports show the raw bytes of the struct.
void PrintTo(const CasBalise& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class NumeroDeBalise : public ::testing::TestWithParam<CasBalise> {};

TEST_P(NumeroDeBalise, EnDecimalOuEnHexadecimal) {
    EXPECT_EQ(NumeroBalise(QString::fromLatin1(GetParam().texte)), GetParam().numero);
}

// A tag number fits in 16 bits: 0xFFFF (65535) is the last one accepted and 65536 the first
// refused. A leading zero does not mean octal, so 010 is ten. Signs and blanks are refused even
// when the digits alone would be in range. The case names become part of the test names, so they
// must be unique and hold only letters, digits or underscores.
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
