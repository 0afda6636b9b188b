// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli as a whole: help, version, usage errors, and the terminal seams.

#include "cli_fixture.h"

#include "cli/terminal.h"

#include <QBuffer>
#include <csignal>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

TEST(Cli, VersionDuProgramme) {
    const ExecutionCli execution = LanceCli({QStringLiteral("--version")});
    // The text is compared whole, line ending included, so a new program version needs a change
    // here.
    EXPECT_EQ(execution.sortie, QStringLiteral("kalvimbra-cli 1.0.35\n"));
    EXPECT_EQ(execution.erreurs, QString());
    EXPECT_EQ(execution.code, 0);
}

TEST(Cli, AideGeneraleEnFrancaisSurLaSortieStandard) {
    for (const char* option : {"--help", "-h"}) {
        const ExecutionCli execution = LanceCli({QString::fromLatin1(option)});
        EXPECT_TRUE(execution.sortie.startsWith(
            QStringLiteral("Utilisation : kalvimbra-cli COMMANDE [options] ...\n")));
        // The spaces around each name match its entry in the list of commands, not the same word
        // inside a sentence.
        for (const char* commande : {"  rename ", "  exif ", "  variables "})
            EXPECT_TRUE(execution.sortie.contains(QString::fromLatin1(commande))) << commande;
        EXPECT_EQ(execution.erreurs, QString());
        EXPECT_EQ(execution.code, 0);
    }
}

TEST(Cli, AideDuRenommageDecritChaqueOption) {
    const ExecutionCli execution = LanceCli({QStringLiteral("rename"), QStringLiteral("--help")});
    EXPECT_TRUE(execution.sortie.startsWith(
        QStringLiteral("Utilisation : kalvimbra-cli rename [options] DOSSIER\n")));
    // Options with no short form are indented by four spaces, the width of "-t, ", so that the
    // long names line up. The last two entries check a description and the list of picture
    // patterns.
    for (const char* option :
         {"-t, --template <MODELE>", "-f, --filter <MOTIFS>", "-s, --sort <TRI>",
          "    --strip-accents", "    --replace-spaces <TEXTE>", "    --replace <TEXTE>",
          "    --by <TEXTE>", "    --undo", "-n, --dry-run", "-y, --yes",
          "    --data-dir <DOSSIER>", "-h, --help", "Enlever les accents.",
          "*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.raw"})
        EXPECT_TRUE(execution.sortie.contains(QString::fromUtf8(option))) << option;
    EXPECT_EQ(execution.code, 0);
}

TEST(Cli, AideDesAutresCommandes) {
    // exif's -h is grep's (no file names): its help is --help only.
    EXPECT_TRUE(LanceCli({QStringLiteral("exif"), QStringLiteral("--help")})
                    .sortie.startsWith(
                        QStringLiteral("Utilisation : kalvimbra-cli exif [options] FICHIER...\n")));
    EXPECT_TRUE(LanceCli({QStringLiteral("variables"), QStringLiteral("--help")})
                    .sortie.startsWith(
                        QStringLiteral("Utilisation : kalvimbra-cli variables [options]\n")));
}

// A wrong command line with the first line of the message expected for it. nom becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct CasUsage {
    const char* nom;
    QStringList arguments;
    const char* premiereLigne;
};

// GoogleTest finds this by the type of its argument and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const CasUsage& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class ErreurDUtilisation : public ::testing::TestWithParam<CasUsage> {};

// Only the first line is compared exactly; the rest must just point to the help. Standard output
// must stay empty, so that a pipe does not receive an error text as data.
TEST_P(ErreurDUtilisation, SortAvecLeCode2EtUnMessageEnFrancais) {
    const ExecutionCli execution = LanceCli(GetParam().arguments);
    EXPECT_EQ(execution.code, 2);
    EXPECT_EQ(execution.sortie, QString());
    EXPECT_EQ(execution.erreurs.section(u'\n', 0, 0), QString::fromUtf8(GetParam().premiereLigne));
    EXPECT_TRUE(execution.erreurs.contains(QStringLiteral("--help »")));
}

// Short options are read letter by letter: in -yq the known -y passes and only -q is reported.
// Several unknown options share one plural message, in the order given. exif -h alone complains of
// a missing file, since -h is not its help.
INSTANTIATE_TEST_SUITE_P(
    Cli, ErreurDUtilisation,
    ::testing::Values(
        CasUsage{"SansCommande", {}, "Commande manquante."},
        CasUsage{"CommandeInconnue", {"copy"}, "Commande inconnue : « copy »."},
        CasUsage{"OptionGeneraleInconnue", {"--verbose"}, "Option inconnue : « --verbose »."},
        CasUsage{"ValeurManquante", {"rename", "-f"}, "Valeur manquante après « -f »."},
        CasUsage{"ValeurInattendue",
                 {"rename", "--undo=oui", "."},
                 "Valeur inattendue après « --undo »."},
        CasUsage{"OptionsCourtesInconnues", {"rename", "-yq", "."}, "Option inconnue : « -q »."},
        CasUsage{"OptionLongueInconnue",
                 {"exif", "--verbose", "a.jpg"},
                 "Option inconnue : « --verbose »."},
        CasUsage{"OptionLongueDUneLettre", {"variables", "--z"}, "Option inconnue : « --z »."},
        CasUsage{"PlusieursOptionsInconnues",
                 {"undo", "-x", "--tout", "."},
                 "Options inconnues : « -x », « --tout »."},
        CasUsage{"ExifSansFichier", {"exif"}, "Aucun fichier à lire."},
        CasUsage{"ExifBaliseInvalide",
                 {"exif", "--tag", "0x", "a.jpg"},
                 "Balise inconnue : « 0x » (un nom comme DateTimeOriginal, ou un numéro comme "
                 "36867 ou 0x9003)."},
        CasUsage{"ExifAvecEtSansNom", {"exif", "-Hh", "a.jpg"}, "Les options -H et -h s'excluent."},
        CasUsage{"ExifMoinsHSansFichier", {"exif", "-h"}, "Aucun fichier à lire."},
        CasUsage{"VariablesAvecArgument", {"variables", "x"}, "Argument inattendu : « x »."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Terminal, LesFinsDeLigneSontEcritesEnLf) {
    QBuffer flux;
    flux.open(QIODevice::WriteOnly);
    // The CR LF becomes one LF, the lone CR another, and one LF is added at the end; é goes out as
    // its two UTF-8 bytes, C3 A9.
    EcritLigne(flux, QStringLiteral("é\r\nb\rc"));
    EXPECT_EQ(flux.data(), QByteArray("\xC3\xA9\nb\nc\n"));
}

TEST(Terminal, LesMessagesVontSurLaSortieDErreur) {
    QBuffer entree, sortie, erreurs;
    entree.open(QIODevice::ReadOnly);
    sortie.open(QIODevice::WriteOnly);
    erreurs.open(QIODevice::WriteOnly);
    Terminal terminal{entree, sortie, erreurs, true};
    DialoguesTerminal dialogues(terminal, false);
    dialogues.affiche(QStringLiteral("Un.\r\nDeux."), IconeMessage::Information);
    EXPECT_EQ(erreurs.data(), QByteArray("Un.\nDeux.\n"));
    EXPECT_TRUE(sortie.data().isEmpty());
}

TEST(Terminal, OuiATousNeDemandeRien) {
    QBuffer entree, sortie, erreurs;
    entree.open(QIODevice::ReadOnly);
    sortie.open(QIODevice::WriteOnly);
    erreurs.open(QIODevice::WriteOnly);
    Terminal terminal{entree, sortie, erreurs, false};
    // The second argument is the yes to every question; the input is empty, so the answer cannot
    // come from a reply.
    DialoguesTerminal dialogues(terminal, true);
    EXPECT_TRUE(dialogues.demandeOuiNon(QStringLiteral("Vraiment ?")));
    EXPECT_TRUE(erreurs.data().isEmpty());
}

// Does nothing, but its address can be recognised when signal returns the handler that was in
// place.
void GestionnaireDeTest(int) {}

TEST(Terminal, CtrlCDemandeLArretApresLeFichierEnCours) {
    // Installed first so that a SIGINT the progression does not catch reaches this handler and
    // fails the test, where the default action would end the whole test program.
    const auto avant = std::signal(SIGINT, GestionnaireDeTest);
    {
        // The inner block ends the progression's life, and with it its hold on SIGINT, before the
        // handler is checked.
        ProgressionTerminal progression;
        EXPECT_FALSE(progression.arretDemande());
        std::raise(SIGINT);
        EXPECT_TRUE(progression.arretDemande());
    }
    // The handler of before is back once the run is over.
    EXPECT_EQ(std::signal(SIGINT, avant), &GestionnaireDeTest);
    // A new run must not inherit the stop asked of the one before.
    ProgressionTerminal suivante;
    EXPECT_FALSE(suivante.arretDemande());
}

} // namespace
} // namespace kalvimbra::test
