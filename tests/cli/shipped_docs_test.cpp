// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the bash, zsh and fish completions of kalvimbra-cli against the program's
// own options, as each command's description lists them: an option added to a command and
// forgotten in any of them fails here.

#include "cli_fixture.h"

#include "cli/exif_command.h"
#include "cli/rename_command.h"
#include "cli/undo_command.h"
#include "cli/variables_command.h"
#include "engine/sort_orders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Checks the manual pages and the bash, fish and zsh completions against the option tables that
// the commands build for themselves. Commandes() supplies those tables, and the tests turn each
// option name into the spelling that a given file uses. The manual and the zsh file are read as
// text and searched one command at a time. The bash and fish files are run in their own shell
// through propose(), whose sorted answer is compared whole with the expected words. A shell that
// is not installed makes its tests skip instead of fail.
QString FichierSource(const QString& chemin) {
    return QStringLiteral(KALVIMBRA_DATA_SOURCE_DIR "/") + chemin;
}

// A file that cannot be opened is reported by EXPECT, since ASSERT cannot be used in a function
// that returns a value. The caller then goes on with an empty text.
QString LitSource(const QString& chemin) {
    QFile fichier(FichierSource(chemin));
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return QString::fromUtf8(fichier.readAll());
}

// The loops below check only the commands listed here, so a new command has to be added to be
// covered.
std::vector<DescriptionCommande> Commandes() {
    return {DescriptionRenommer(), DescriptionAnnuler(), DescriptionExif(), DescriptionVariables()};
}

// "--dry-run" as a manual page writes it.
QString EnRoff(const QString& texte) {
    // replace() works in place, hence the copy of the const argument. "--dry-run" becomes
    // "\-\-dry\-run".
    return QString(texte).replace(u'-', QStringLiteral("\\-"));
}

// One-letter names are left out because the completions are asked for what follows "--": an option
// named both "n" and "dry-run" gives only "--dry-run". The order is that of the description, so
// callers sort before comparing.
QStringList NomsLongs(const DescriptionCommande& commande) {
    QStringList noms;
    for (const QCommandLineOption& option : commande.options)
        for (const QString& nom : option.names())
            if (nom.size() > 1)
                noms.append(QStringLiteral("--") + nom);
    return noms;
}

// The part of the page under ".SS "<command> ...", up to the next heading.
QString SectionDeCommande(const QString& page, const QString& commande) {
    // MultilineOption lets ^ match at each line start, and DotMatchesEverythingOption lets the
    // lazy group run over several lines until the nearest ".SS " or ".SH ". The lookahead needs
    // such a heading after the section, so a command's section cannot be the last thing in the
    // page. The command name goes into the pattern unescaped and must hold no regular expression
    // characters.
    const QRegularExpression section(
        QStringLiteral("^\\.SS \"%1 (.*?)(?=^\\.S[SH] )").arg(commande),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    // Without a match, captured(1) is empty, which the callers see as a missing section.
    return section.match(page).captured(1);
}

TEST(ManuelCli, ChaqueOptionDeChaqueCommandeYEstDecrite) {
    const QString page = LitSource(QStringLiteral("man/kalvimbra-cli.1"));
    for (const DescriptionCommande& commande : Commandes()) {
        SCOPED_TRACE(commande.nom.toStdString());
        const QString section = SectionDeCommande(page, commande.nom);
        ASSERT_FALSE(section.isEmpty());
        for (const QCommandLineOption& option : commande.options)
            for (const QString& nom : option.names()) {
                // "n" is looked for as "\-n" and "dry-run" as "\-\-dry\-run".
                const QString ecrit =
                    EnRoff((nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom);
                EXPECT_TRUE(section.contains(ecrit)) << ecrit.toStdString();
            }
    }
    // For undo, the short and long forms must also stand side by side, in this order and with this
    // comma.
    const QString annuler = SectionDeCommande(page, QStringLiteral("undo"));
    EXPECT_TRUE(annuler.contains(QStringLiteral("\\-n, \\-\\-dry\\-run")));
    // These two are looked for in the whole page, not in the section of one command.
    for (const char* generale : {"\\-h, \\-\\-help", "\\-\\-version"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(generale))) << generale;
}

TEST(ManuelCli, ChaquePageDonneSesRubriques) {
    for (const QString& nom : {QStringLiteral("kalvimbra.1"), QStringLiteral("kalvimbra-cli.1")}) {
        SCOPED_TRACE(nom.toStdString());
        const QString page = LitSource(QStringLiteral("man/") + nom);
        // The headings hold accented capitals, two bytes each in UTF-8, so they have to go through
        // fromUtf8: fromLatin1 would make two characters of each and never match.
        for (const char* rubrique :
             {".SH NOM", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH FICHIERS DE DONNÉES",
              ".SH FICHIERS D'ANNULATION", ".SH ÉTAT DE SORTIE", ".SH EXEMPLES", ".SH VOIR AUSSI"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(rubrique))) << rubrique;
    }
    EXPECT_TRUE(LitSource(QStringLiteral("man/kalvimbra.1"))
                    .contains(QStringLiteral(".SH FICHIER DE RÉGLAGES")));
}

// The environment with the built kalvimbra-cli first in PATH, for the completions that ask it
// for the catalogue's tokens.
QProcessEnvironment AvecLeProgramme() {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // The former PATH stays behind the program's folder, so the machine's other tools can still be
    // found.
    environnement.insert(QStringLiteral("PATH"), QCoreApplication::applicationDirPath() + u':' +
                                                     environnement.value(QStringLiteral("PATH")));
    return environnement;
}

// The tokens of the tests' catalogue, sorted.
QStringList JetonsDuCatalogue() {
    QStringList jetons;
    // Fields are counted from 0, so this takes the third one, such as "<Nom>" in a row made of a
    // name, a description and a token.
    for (const QString& ligne : LignesParametres())
        jetons.append(ligne.section(u'\t', 2, 2));
    // propose() sorts its answer, so the expected list must be sorted too.
    jetons.sort();
    return jetons;
}

// Asks the completion function for the words it offers, with bash as the shell runs it at Tab.
class CompletionBash : public CliTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so propose() never starts with an
    // empty bash_.
    void SetUp() override {
        CliTest::SetUp();
        bash_ = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (bash_.isEmpty())
            GTEST_SKIP() << "bash manque";
    }

    // `mots` are the words after the program's name, and the last one is the word under the
    // cursor. An empty last word stands for Tab pressed after a space.
    QStringList propose(const QStringList& mots) {
        QProcess processus;
        // Relative names are completed from the current folder, so the offers hold only what the
        // test put in photos().
        processus.setWorkingDirectory(photos());
        processus.setProcessEnvironment(AvecLeProgramme());
        // After the shift, the arguments left are the command line itself. For propose({"undo",
        // "--"}) they are "kalvimbra-cli", "undo" and "--": $# is 3 and COMP_CWORD is 2, the index
        // of the last word.
        const QString script =
            QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                           "COMPREPLY=(); _kalvimbra_cli; printf '%s\\n' \"${COMPREPLY[@]}\"");
        // With -c, the first argument after the script becomes $0. The "bash" placed there lets
        // the completion file arrive as $1.
        processus.start(bash_,
                        QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                                    FichierSource(QStringLiteral("completion/kalvimbra-cli")),
                                    QStringLiteral("kalvimbra-cli")} +
                            mots);
        EXPECT_TRUE(processus.waitForFinished(10'000));
        EXPECT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
        // With an empty COMPREPLY, printf still writes one blank line. SkipEmptyParts drops it, so
        // no offer gives an empty list.
        QStringList mots_ =
            QString::fromUtf8(processus.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        mots_.sort();
        return mots_;
    }

    QString bash_;
};

TEST_F(CompletionBash, LesOptionsDeChaqueCommande) {
    for (const DescriptionCommande& commande : Commandes()) {
        SCOPED_TRACE(commande.nom.toStdString());
        QStringList attendues = NomsLongs(commande);
        attendues.sort();
        EXPECT_EQ(propose({commande.nom, QStringLiteral("--")}), attendues);
    }
    // Written out by hand, this expectation does not depend on NomsLongs() or on the description.
    EXPECT_EQ(propose({QStringLiteral("undo"), QStringLiteral("--")}),
              (QStringList{QStringLiteral("--dry-run"), QStringLiteral("--help")}));
}

TEST_F(CompletionBash, LesCommandesPuisLesMotsDuTri) {
    EXPECT_EQ(propose({QString()}),
              (QStringList{QStringLiteral("exif"), QStringLiteral("rename"), QStringLiteral("undo"),
                           QStringLiteral("variables")}));
    EXPECT_EQ(propose({QStringLiteral("--")}),
              (QStringList{QStringLiteral("--help"), QStringLiteral("--version")}));
    QStringList motsDuTri; // the words kalvimbra-cli takes, in the completion's sorted order
    for (const OrdreTri& ordre : kOrdresTri)
        motsDuTri.append(QString::fromUtf16(ordre.motCli));
    motsDuTri.sort();
    // A sort order added to kOrdresTri has to be added here, and in the fish test, which also
    // spells the words out.
    EXPECT_EQ(motsDuTri, (QStringList{QStringLiteral("creation"), QStringLiteral("name"),
                                      QStringLiteral("shot")}));
    for (const char* option : {"--sort", "-s"})
        EXPECT_EQ(propose({QStringLiteral("rename"), QString::fromLatin1(option), QString()}),
                  motsDuTri)
            << option;
    // "--sort=WORD", as one word or as the three that "=" makes in COMP_WORDBREAKS.
    QStringList avecEgal;
    for (const QString& mot : motsDuTri)
        avecEgal.append(QStringLiteral("--sort=") + mot);
    // As one word, "--sort=" is replaced whole by the offer, so each offer must repeat it. When
    // "=" is a word of its own, only the value is offered.
    EXPECT_EQ(propose({QStringLiteral("rename"), QStringLiteral("--sort=")}), avecEgal);
    EXPECT_EQ(propose({QStringLiteral("rename"), QStringLiteral("--sort"), QStringLiteral("=")}),
              motsDuTri);
    // "s" keeps "shot" alone, as neither "creation" nor "name" starts with it.
    EXPECT_EQ(propose({QStringLiteral("rename"), QStringLiteral("--sort"), QStringLiteral("="),
                       QStringLiteral("s")}),
              QStringList{QStringLiteral("shot")});
}

TEST_F(CompletionBash, LesJetonsDuCatalogueApresLeModele) {
    // The data folder comes before the template on the command line, so that the tokens are those
    // of the tests' catalogue.
    const QStringList dossier{QStringLiteral("rename"), QStringLiteral("--data-dir"), donnees()};
    EXPECT_EQ(propose(dossier + QStringList{QStringLiteral("-t"), QString()}), JetonsDuCatalogue());
    // The text before the unfinished token is part of the word being completed, so each offer has
    // to carry "Vue " in front of the token.
    EXPECT_EQ(
        propose(dossier + QStringList{QStringLiteral("--template"), QStringLiteral("Vue <N")}),
        (QStringList{QStringLiteral("Vue <Nom>"), QStringLiteral("Vue <Num>")}));
}

TEST_F(CompletionBash, DesDossiersPourRenameEtUndoDesFichiersPourExif) {
    // The space and the accent check that such a name comes back as a single offer.
    ASSERT_TRUE(QDir(photos()).mkdir(QStringLiteral("vacances été")));
    ecrit(QStringLiteral("vue.jpg"));
    // vue.jpg is in the folder too, and must not be offered to these two commands.
    for (const char* commande : {"rename", "undo"})
        EXPECT_EQ(propose({QString::fromLatin1(commande), QStringLiteral("-y"), QString()}),
                  QStringList{QStringLiteral("vacances été")})
            << commande;
    EXPECT_EQ(propose({QStringLiteral("exif"), QString()}),
              (QStringList{QStringLiteral("vacances été"), QStringLiteral("vue.jpg")}));
    // The value of --data-dir is a folder even for exif, so vue.jpg disappears from the offers.
    EXPECT_EQ(propose({QStringLiteral("exif"), QStringLiteral("--data-dir"), QString()}),
              QStringList{QStringLiteral("vacances été")});
}

// The words fish offers at Tab for the command line `ligne`, as "complete -C" lists them.
class CompletionFish : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        fish_ = QStandardPaths::findExecutable(QStringLiteral("fish"));
        if (fish_.isEmpty())
            GTEST_SKIP() << "fish manque";
    }

    // `ligne` is raw command line text that fish splits and unquotes itself, unlike the word list
    // given to bash.
    QStringList propose(const QString& ligne) {
        QProcess processus;
        processus.setWorkingDirectory(photos());
        processus.setProcessEnvironment(AvecLeProgramme());
        // --no-config keeps the user's own settings and completions out of the answer. Unlike
        // bash, fish puts the first argument after the script in $argv[1], so no placeholder is
        // needed.
        processus.start(fish_, {QStringLiteral("--no-config"), QStringLiteral("-c"),
                                QStringLiteral("source $argv[1]; complete -C $argv[2]"),
                                FichierSource(QStringLiteral("completion/kalvimbra-cli.fish")),
                                QStringLiteral("kalvimbra-cli ") + ligne});
        EXPECT_TRUE(processus.waitForFinished(10'000));
        EXPECT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
        QStringList mots;
        // Each line is an offer, optionally followed by a tab and its description; only the part
        // before the tab is kept.
        for (const QString& offre :
             QString::fromUtf8(processus.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            mots.append(offre.section(u'\t', 0, 0));
        mots.sort();
        return mots;
    }

    QString fish_;
};

TEST_F(CompletionFish, LesOptionsDeChaqueCommande) {
    for (const DescriptionCommande& commande : Commandes()) {
        SCOPED_TRACE(commande.nom.toStdString());
        QStringList attendues = NomsLongs(commande);
        attendues.sort();
        EXPECT_EQ(propose(commande.nom + QStringLiteral(" --")), attendues);
    }
}

TEST_F(CompletionFish, LesCommandesLesMotsDuTriEtLesJetons) {
    EXPECT_EQ(propose(QString()),
              (QStringList{QStringLiteral("exif"), QStringLiteral("rename"), QStringLiteral("undo"),
                           QStringLiteral("variables")}));
    EXPECT_EQ(propose(QStringLiteral("rename --sort=")),
              (QStringList{QStringLiteral("--sort=creation"), QStringLiteral("--sort=name"),
                           QStringLiteral("--sort=shot")}));
    // The quotes give fish an empty template to complete. The data folder is put in unquoted, so
    // its path must hold nothing that fish would split or expand.
    EXPECT_EQ(propose(QStringLiteral("rename --data-dir ") + donnees() + QStringLiteral(" -t ''")),
              JetonsDuCatalogue());
}

// zsh completes only in an interactive shell: its file is checked by zsh's parser, and each
// command's part of it must name each of the command's options.
TEST(CompletionZsh, ChaqueOptionDeChaqueCommandeYEst) {
    const QString zsh = QStandardPaths::findExecutable(QStringLiteral("zsh"));
    if (zsh.isEmpty())
        GTEST_SKIP() << "zsh manque";
    const QString chemin = FichierSource(QStringLiteral("completion/_kalvimbra-cli"));
    QProcess analyse;
    // -n makes zsh read the file and check its syntax without running any of it.
    analyse.start(zsh, {QStringLiteral("-n"), chemin});
    ASSERT_TRUE(analyse.waitForFinished(10'000));
    EXPECT_EQ(analyse.exitCode(), 0) << analyse.readAllStandardError().toStdString();

    const QString fichier = LitSource(QStringLiteral("completion/_kalvimbra-cli"));
    for (const DescriptionCommande& commande : Commandes()) {
        SCOPED_TRACE(commande.nom.toStdString());
        // Captures one arm of a case statement: from a line holding only the indented "rename)",
        // for instance, to the first line that starts with an indented ";;". An inner case whose
        // ";;" stood on its own line would end the capture too early.
        const QRegularExpression bloc(QStringLiteral("^\\s+%1\\)\\n(.*?)^\\s+;;").arg(commande.nom),
                                      QRegularExpression::MultilineOption |
                                          QRegularExpression::DotMatchesEverythingOption);
        const QString partie = bloc.match(fichier).captured(1);
        ASSERT_FALSE(partie.isEmpty());
        for (const QCommandLineOption& option : commande.options)
            for (const QString& nom : option.names()) {
                const QString ecrit =
                    (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
                // The name must be followed by a character that can end it in a zsh option
                // specification. In "{-n,--dry-run}", "-n" is accepted before the comma and
                // "--dry-run" before the brace, while a longer option that merely starts with the
                // same letters does not count.
                const QRegularExpression present(QRegularExpression::escape(ecrit) +
                                                 QStringLiteral("[+=\\[,}]"));
                EXPECT_TRUE(partie.contains(present)) << ecrit.toStdString();
            }
    }
}

} // namespace
} // namespace kalvimbra::test
