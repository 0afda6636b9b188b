// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output holds one line per file: control characters of names and values are written
// escaped, so that a name or a tag value cannot split a line or forge one of the program's own.

#include "cli_fixture.h"

#include "cli/terminal.h"
#include "common/disk_fixtures.h"
#include "common/exif_builder.h"
#include "support/native_name.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Checks the escaping of printed text twice: on EchappeControles() alone, with pairs of a text and
// its exact written form, then through whole runs of the program. The runs use file names, a tag
// value and a catalogue description that hold control characters, and compare the output of
// rename, exif and variables in full. Only the printed text may change: a renamed file keeps its
// exact bytes on disk.
struct CasEchappement {
    const char* cas;
    QString texte;
    QString ecrit;
};

class Echappement : public ::testing::TestWithParam<CasEchappement> {};

// Doubling the backslash is what keeps the result unambiguous: a real line end is written \n,
// while a backslash followed by the letter n is written \\n.
TEST_P(Echappement, WritesControlsSoThatTheLineReadsBackOneWay) {
    EXPECT_EQ(EchappeControles(GetParam().texte), GetParam().ecrit);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Echappement,
    ::testing::Values(
        CasEchappement{"ordinaire", QStringLiteral("l'été $HOME.jpg"),
                       QStringLiteral("l'été $HOME.jpg")},
        CasEchappement{"fin_de_ligne", QStringLiteral("a\nb\r"), QStringLiteral("a\\nb\\r")},
        CasEchappement{"tabulation", QStringLiteral("a\tb"), QStringLiteral("a\\tb")},
        CasEchappement{"autres_controles", QStringLiteral("\x01\x1b[31m\x7f"),
                       QStringLiteral("\\x01\\x1b[31m\\x7f")},
        CasEchappement{"barre_inverse", QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb")},
        CasEchappement{"controle_c1", QStringLiteral("a\u0085b"), QStringLiteral("a\\u0085b")},
        CasEchappement{"octet_c1_hors_utf8",
                       NomNatif{"a\x9b"
                                "b"}
                           .texte(),
                       QStringLiteral("a\\x9bb")},
        CasEchappement{"octet_hors_utf8_garde", NomNatif{"caf\xe9"}.texte(),
                       NomNatif{"caf\xe9"}.texte()}),
    [](const auto& info) { return std::string(info.param.cas); });

class SortieUneLigneParFichier : public CliTest {};

TEST_F(SortieUneLigneParFichier, UnNomAvecFinDeLigneTientSurSaLigneDuRapport) {
    ASSERT_TRUE(EcritFichier(photos(), "deux\nlignes.jpg", "a"));
    ASSERT_TRUE(EcritFichier(photos(), "tab\tulation.jpg", "b"));

    // A real run, not a dry one, so that the name on disk can be checked after the report.
    const ExecutionCli execution =
        renomme({QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("<Nom>_x")});

    // Two files, two lines, with both sides of the arrow escaped. The new names end in .JPG, hence
    // the capitals in the name read back from disk.
    EXPECT_EQ(execution.sortie, QStringLiteral("deux\\nlignes.jpg -> deux\\nlignes_x.JPG\n"
                                               "tab\\tulation.jpg -> tab\\tulation_x.JPG\n"));
    EXPECT_EQ(LitFichier(photos(), "deux\nlignes_x.JPG"), "a"); // the name itself is exact
    EXPECT_EQ(execution.code, 0);
}

TEST_F(SortieUneLigneParFichier, UneValeurDeBaliseNeFabriquePasDEnTete) {
    ConstructeurExif exif;
    // The value imitates a file header and a second tag line, each of which would stand on its own
    // line if the breaks were printed raw.
    exif.ascii(Ifd::Zero, 0x010F, "Canon\n==> faux.jpg <==\nModel: X");
    ecrit(QStringLiteral("a.jpg"), JpegAvecSegment(exif.segment()));
    ecrit(QStringLiteral("b\nc.jpg"), JpegSansExif());
    const auto exifDe = [&](const QStringList& arguments) {
        return LanceCli(
            QStringList{QStringLiteral("exif"), QStringLiteral("--data-dir"), donnees()} +
            arguments);
    };

    EXPECT_EQ(exifDe({QStringLiteral("--tag"), QStringLiteral("271"), dansPhotos("a.jpg")}).sortie,
              QStringLiteral("Canon\\n==> faux.jpg <==\\nModel: X\n"));
    // With several files, each value line starts with its path and the tag's name. The photo
    // without EXIF adds nothing to standard output.
    const ExecutionCli deux = exifDe({dansPhotos("a.jpg"), dansPhotos("b\nc.jpg")});
    EXPECT_EQ(
        deux.sortie,
        QStringLiteral("%1:Make: Canon\\n==> faux.jpg <==\\nModel: X\n").arg(dansPhotos("a.jpg")));
    // Paths in error messages are escaped too: the expected name holds a backslash and an n, not
    // the line end of the real one.
    EXPECT_EQ(deux.erreurs,
              QStringLiteral("Aucune information EXIF dans %1.\n").arg(dansPhotos("b\\nc.jpg")));
}

// The catalogue's TAB between token and description stays the one separator of the line.
TEST_F(SortieUneLigneParFichier, LesVariablesGardentUneSeuleTabulationParLigne) {
    ASSERT_TRUE(EcritFichier(donnees(), "Parametres.dat",
                             "NomFichier\tLe nom\x1b[2J, \\ sans extension.\t<Nom>\t\r\n"));

    const ExecutionCli execution =
        LanceCli({QStringLiteral("variables"), QStringLiteral("--data-dir"), donnees()});

    // The token is printed before the description, the reverse of their order in the catalogue
    // row. The escape character and the lone backslash of the description come out escaped.
    EXPECT_EQ(execution.sortie, QStringLiteral("<Nom>\tLe nom\\x1b[2J, \\\\ sans extension.\n"));
}

} // namespace
} // namespace kalvimbra::test
