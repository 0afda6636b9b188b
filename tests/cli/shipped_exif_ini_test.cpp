// SPDX-License-Identifier: GPL-3.0-or-later
// The exif.ini shipped with the program: French labels and units for the common tags, and not a
// single change to the new names, whose shot date is read from the raw text of the date tags.

#include "cli_fixture.h"

#include "common/exif_builder.h"
#include "support/program_folder.h"
#include "support/text_file.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// The file as the build tree holds it beside the programs, where it is installed from.
QString ExifIniLivre() {
    // Nothing is put between the two parts, so DossierDonnees() has to end with a separator,
    // whereas donnees() below is given one.
    return DossierDonnees() + QStringLiteral("exif.ini");
}

// Adds to the command-line fixture a way to swap the data folder's exif.ini for the shipped one.
// The display tests further down build on it as well.
class ExifIniLivreCli : public CliTest {
protected:
    void installeExifIniLivre() {
        // QFile::copy refuses to overwrite, so an earlier exif.ini must go first. The result of
        // remove() is ignored because there may be none.
        QFile::remove(donnees() + QStringLiteral("/exif.ini"));
        ASSERT_TRUE(QFile::copy(ExifIniLivre(), donnees() + QStringLiteral("/exif.ini")));
    }
    void ecritPhotosVariees();
};

// Photos of the kinds cameras write, each with tags that the file gives labels or units to.
void ExifIniLivreCli::ecritPhotosVariees() {
    // The three dates of this photo all differ, so a name shows which tag it came from: the test
    // expects 2019-10-03 09h10, the value under 0x9003, and not the 4 October of 0x0132.
    ConstructeurExif numerique(Ordre::Intel);
    numerique.ascii(Ifd::Zero, 0x010F, "Canon").court(Ifd::Zero, 0x0112, 6);
    numerique.ascii(Ifd::Zero, 0x0132, "2019:10:04 10:00:00");
    numerique.rationnel(Ifd::Exif, 0x829A, 1, 250).rationnel(Ifd::Exif, 0x829D, 28, 10);
    numerique.court(Ifd::Exif, 0x8822, 2).court(Ifd::Exif, 0x9207, 5).court(Ifd::Exif, 0x9209, 16);
    numerique.ascii(Ifd::Exif, 0x9003, "2019:10:03 09:10:11");
    numerique.ascii(Ifd::Exif, 0x9004, "2019:10:03 09:10:12");
    numerique.court(Ifd::Exif, 0xA403, 0);
    ecrit(QStringLiteral("numerique.jpg"), JpegAvecSegment(numerique.segment()));

    // The opposite byte order, so that both are read with and without the rules.
    ConstructeurExif original(Ordre::Motorola);
    original.ascii(Ifd::Zero, 0x010F, "NIKON").court(Ifd::Zero, 0x0128, 2);
    original.ascii(Ifd::Exif, 0x9003, "2018:04:27 13:17:26").court(Ifd::Exif, 0x9209, 25);
    original.rationnel(Ifd::Exif, 0x920A, 50, 1).court(Ifd::Exif, 0xA001, 1);
    ecrit(QStringLiteral("original.jpg"), JpegAvecSegment(original.segment()));

    // With no date tag at all, this photo takes the path where no shot date can be read; its line
    // must not change either.
    ConstructeurExif sansDate(Ordre::Intel);
    sansDate.ascii(Ifd::Zero, 0x010F, "Apple").court(Ifd::Exif, 0x8827, 100);
    ecrit(QStringLiteral("sans-date.jpg"), JpegAvecSegment(sansDate.segment()));
}

TEST_F(ExifIniLivreCli, LaisseChaqueNouveauNomInchange) {
    ecritPhotosVariees();
    const QString modele = QStringLiteral("<DateCliche> <HeureCliche> <DateLongue> <Nom> <Num>");
    for (const char* tri : {"name", "shot"}) {
        SCOPED_TRACE(tri);
        // The dry run leaves the photos under their names, so both runs of a pass start from the
        // same files and their reports can be compared.
        const QStringList options = {QStringLiteral("--dry-run"), QStringLiteral("--template"),
                                     modele, QStringLiteral("--sort"), QString::fromLatin1(tri)};
        // On the second pass, the file installed by the first is still there. Unless it is
        // removed, the run meant to have no shipped rules would have them, and the comparison
        // would prove nothing.
        QFile::remove(donnees() + QStringLiteral("/exif.ini"));
        const ExecutionCli sansRegles = renomme(options);
        installeExifIniLivre();
        const ExecutionCli avecRegles = renomme(options);
        // The whole report is compared, so a difference in any photo's line shows, as does a new
        // message or another exit code.
        EXPECT_EQ(avecRegles.sortie, sansRegles.sortie);
        EXPECT_EQ(avecRegles.erreurs, sansRegles.erreurs);
        EXPECT_EQ(avecRegles.code, sansRegles.code);
        // The dates were read, not the fallback.
        EXPECT_TRUE(avecRegles.sortie.contains(QStringLiteral("2019-10-03 09h10")))
            << avecRegles.sortie.toStdString();
    }
}

// No rule at all under the tags whose raw text the program reads back: the two shot dates, and
// the offsets of the sub-IFDs.
TEST(ExifIniLivre, AucuneSectionPourLesDatesNiLesPositions) {
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(ExifIniLivre()));
    ASSERT_TRUE(lecture.ok) << lecture.erreur.toStdString();
    // An empty or truncated file would go through the loop below without a single mismatch, so a
    // minimum length is required first.
    ASSERT_GT(lecture.lignes.size(), 100);
    // The two dates are listed under both spellings of a section, by name and by number: 36867 and
    // 36868 are 0x9003 and 0x9004, the tags that the photos above fill in.
    const QStringList interdites = {
        QStringLiteral("[DateTimeDigitized]"), QStringLiteral("[DateTimeOriginal]"),
        QStringLiteral("[ExifOffset]"),        QStringLiteral("[ExifInteroperabilityOffset]"),
        QStringLiteral("[Tag #36867]"),        QStringLiteral("[Tag #36868]"),
    };
    for (const QString& ligne : lecture.lignes) {
        // Spaces and case are removed from both sides before comparing, so "[ tag #36867 ]" is
        // caught like "[Tag #36867]".
        QString section = ligne.trimmed();
        section.remove(u' ');
        // Taken by value because remove() changes it; the list itself stays intact for the next
        // line of the file.
        for (QString interdite : interdites)
            EXPECT_NE(section.toLower(), interdite.remove(u' ').toLower()) << ligne.toStdString();
    }
}

// One tag and the text that the exif command must print for it. `nom` becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores. `ajoute` is a plain
// function pointer, so the lambdas given to it cannot capture anything.
struct CasAffichage {
    const char* nom;
    void (*ajoute)(ConstructeurExif&);
    const char* balise;
    const char* attendu; // UTF-8
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw contents of the struct.
void PrintTo(const CasAffichage& cas, std::ostream* flux) {
    *flux << cas.nom;
}

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base beside the one the fixture already has.
class AffichageLivre : public ExifIniLivreCli, public testing::WithParamInterface<CasAffichage> {};

// Each case writes a photo holding the tag under test, installs the shipped rules and asks for
// that tag alone, so the output must be exactly the expected text and one line end.
TEST_P(AffichageLivre, ReglesFrancaises) {
    ConstructeurExif exif(Ordre::Intel);
    exif.ascii(Ifd::Zero, 0x010F, "Canon");
    GetParam().ajoute(exif);
    ecrit(QStringLiteral("photo.jpg"), JpegAvecSegment(exif.segment()));
    installeExifIniLivre();
    const ExecutionCli execution = LanceCli(
        {QStringLiteral("exif"), QStringLiteral("--data-dir"), donnees(), QStringLiteral("--tag"),
         QString::fromLatin1(GetParam().balise), dansPhotos(QStringLiteral("photo.jpg"))});
    EXPECT_EQ(execution.sortie, QString::fromUtf8(GetParam().attendu) + u'\n');
    EXPECT_EQ(execution.code, 0);
}

// The values show the conversions at work: 10/2500 is reduced to 1/250, 28/10 is written 2,8 with
// a decimal comma, 50/1 keeps one decimal as 50,0, and -1/3 is rounded to -0,3. The last two cases
// check that a value without a label, 42, and a date come out as they are.
INSTANTIATE_TEST_SUITE_P(
    Balises, AffichageLivre,
    testing::Values(
        CasAffichage{"ExpositionEnFraction",
                     [](ConstructeurExif& e) { e.rationnel(Ifd::Exif, 0x829A, 10, 2500); },
                     "0x829A", "1/250 s"},
        CasAffichage{"OuvertureAvecLaVirgule",
                     [](ConstructeurExif& e) { e.rationnel(Ifd::Exif, 0x829D, 28, 10); }, "0x829D",
                     "f/2,8"},
        CasAffichage{"FocaleEnMillimetres",
                     [](ConstructeurExif& e) { e.rationnel(Ifd::Exif, 0x920A, 50, 1); }, "0x920A",
                     "50,0 mm"},
        CasAffichage{"CorrectionEnIndicesDeLumination",
                     [](ConstructeurExif& e) { e.rationnelSigne(Ifd::Exif, 0x9204, -1, 3); },
                     "0x9204", "-0,3 IL"},
        CasAffichage{"Sensibilite", [](ConstructeurExif& e) { e.court(Ifd::Exif, 0x8827, 100); },
                     "0x8827", "ISO 100"},
        CasAffichage{"FlashAutomatiqueDeclenche",
                     [](ConstructeurExif& e) { e.court(Ifd::Exif, 0x9209, 25); }, "0x9209",
                     "Flash automatique, déclenché"},
        CasAffichage{"SansFlash", [](ConstructeurExif& e) { e.court(Ifd::Exif, 0x9209, 0); },
                     "0x9209", "Pas de flash"},
        CasAffichage{"MesureMultizone", [](ConstructeurExif& e) { e.court(Ifd::Exif, 0x9207, 5); },
                     "0x9207", "Multizone"},
        CasAffichage{"ProgrammeNormal", [](ConstructeurExif& e) { e.court(Ifd::Exif, 0x8822, 2); },
                     "0x8822", "Programme normal"},
        CasAffichage{"OrientationEnDegres",
                     [](ConstructeurExif& e) { e.court(Ifd::Zero, 0x0112, 6); }, "0x0112",
                     "Rotation de 90° dans le sens horaire"},
        CasAffichage{"BalanceDesBlancs", [](ConstructeurExif& e) { e.court(Ifd::Exif, 0xA403, 1); },
                     "0xA403", "Balance des blancs manuelle"},
        CasAffichage{"ValeurSansLibelleInchangee",
                     [](ConstructeurExif& e) { e.court(Ifd::Exif, 0x9207, 42); }, "0x9207", "42"},
        CasAffichage{"DateInchangee",
                     [](ConstructeurExif& e) { e.ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00"); },
                     "0x9004", "2003:11:29 07:55:00"}),
    [](const testing::TestParamInfo<CasAffichage>& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
