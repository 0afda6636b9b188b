// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output in blocks when it is not a terminal: nothing lost, nothing out of order, and
// what is gathered written out on SIGTERM and SIGINT before the program ends.

#include "cli/buffered_output.h"

#include "cli_fixture.h"

#include "cli/command_line.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

class SortieEnBlocs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fichier_.open()); }
    int descripteur() const { return fichier_.handle(); }
    QByteArray ecrit() const {
        QFile lecture(fichier_.fileName());
        return lecture.open(QIODevice::ReadOnly) ? lecture.readAll() : QByteArray("<illisible>");
    }

    QTemporaryFile fichier_;
};

TEST_F(SortieEnBlocs, RienNeSortAvantLaFinPuisToutDansLOrdre) {
    QByteArray attendu;
    {
        SortieTamponnee sortie(descripteur());
        sortie.write("a.jpg -> 1.JPG\n");
        EXPECT_EQ(ecrit(), QByteArray());
        // Far more than the buffer holds, and one piece larger than it.
        for (int ligne = 0; ligne < 20000; ++ligne)
            sortie.write(QByteArray::number(ligne) + ".jpg -> x.JPG\n");
        sortie.write(QByteArray(100000, 'z') + '\n');
        attendu = "a.jpg -> 1.JPG\n";
        for (int ligne = 0; ligne < 20000; ++ligne)
            attendu += QByteArray::number(ligne) + ".jpg -> x.JPG\n";
        attendu += QByteArray(100000, 'z') + '\n';
    }
    EXPECT_EQ(ecrit(), attendu);
}

TEST_F(SortieEnBlocs, UnMessageSortApresLesLignesQuiLePrecedent) {
    QFile erreurs;
    ASSERT_TRUE(erreurs.open(descripteur(), QIODevice::WriteOnly | QIODevice::Append));
    SortieTamponnee sortie(descripteur());
    ErreursApresSortie messages(erreurs, sortie);
    sortie.write("a.jpg -> 1.JPG\n");
    messages.write("Un fichier permettant d'annuler le renommage a été créé.\n");
    sortie.write("b.jpg -> 2.JPG\n");
    sortie.vide();
    EXPECT_EQ(ecrit(), QByteArray("a.jpg -> 1.JPG\nUn fichier permettant d'annuler le renommage "
                                  "a été créé.\nb.jpg -> 2.JPG\n"));
}

class SortieAuSignal : public SortieEnBlocs, public ::testing::WithParamInterface<int> {};

TEST_P(SortieAuSignal, LesLignesRassembleesSortentAvantLaFin) {
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        SortieTamponnee sortie(descripteur());
        sortie.write("a.jpg -> 1.JPG\nb.jpg -> 2.JPG\n");
        std::raise(GetParam());
        _exit(0); // not reached: the signal ends the process
    }
    int statut = 0;
    ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == GetParam()) << statut;
    EXPECT_EQ(ecrit(), QByteArray("a.jpg -> 1.JPG\nb.jpg -> 2.JPG\n"));
}

INSTANTIATE_TEST_SUITE_P(Signaux, SortieAuSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// Each line as its file is done: a message about a later photo comes after the earlier lines.
TEST_F(CliTest, ChaqueLigneSortQuandSonFichierEstFait) {
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:11:29 07:55:00"));
    ecrit(QStringLiteral("b.jpg"), PhotoPriseLe("2003:13:45 10:00:00")); // its message
    QBuffer entree;
    QBuffer journal; // standard output and errors in one, as on a terminal
    entree.open(QIODevice::ReadOnly);
    journal.open(QIODevice::WriteOnly);
    Terminal terminal{entree, journal, journal, false};

    LanceKalvimbraCli({QStringLiteral("kalvimbra-cli"), QStringLiteral("rename"),
                       QStringLiteral("-y"), QStringLiteral("-t"),
                       QStringLiteral("<Nom> <DateCliche>"), QStringLiteral("--data-dir"),
                       donnees(), photos()},
                      terminal);

    const QString texte = QString::fromUtf8(journal.data());
    const qsizetype premiere = texte.indexOf(QStringLiteral("a.jpg -> a 2003-11-29.JPG\n"));
    const qsizetype message = texte.indexOf(QStringLiteral("n'a pas réussi à convertir"));
    const qsizetype seconde = texte.indexOf(QStringLiteral("b.jpg -> b 2000-01-01.JPG\n"));
    EXPECT_GE(premiere, 0) << texte.toStdString();
    EXPECT_LT(premiere, message) << texte.toStdString();
    EXPECT_LT(message, seconde) << texte.toStdString();
}

// Both streams on one terminal: each report line takes the place of the progress line, never
// follows it on the same line.
TEST_F(CliTest, SurUnTerminalLesLignesEffacentLaLigneDeProgression) {
    constexpr int kNombre = 400;
    for (int i = 0; i < kNombre; ++i)
        ecrit(QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar(u'0')));
    QBuffer entree;
    QBuffer ecran;
    entree.open(QIODevice::ReadOnly);
    ecran.open(QIODevice::WriteOnly);
    Terminal terminal{entree, ecran, ecran, false};
    terminal.erreursInteractives = true;
    terminal.sortieInteractive = true;

    LanceKalvimbraCli({QStringLiteral("kalvimbra-cli"), QStringLiteral("rename"),
                       QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("k<Num>"),
                       QStringLiteral("--data-dir"), donnees(), photos()},
                      terminal);

    const QStringList lignes = QString::fromUtf8(ecran.data()).split(u'\n');
    ASSERT_EQ(lignes.size(), kNombre + 1);
    EXPECT_TRUE(lignes[1].contains(QStringLiteral("Renommage : "))) << "no progress line shown";
    for (int i = 0; i < kNombre; ++i) {
        // What the screen shows of the line: the text after its last carriage return.
        EXPECT_EQ(lignes[i].section(u'\r', -1), QStringLiteral("p%1.jpg -> k%2.JPG")
                                                    .arg(i, 3, 10, QChar(u'0'))
                                                    .arg(i + 1, 3, 10, QChar(u'0')));
    }
}

// The built program, its output and errors into one file: the report before the closing
// message, as a terminal shows them.
TEST_F(CliTest, LeRapportDansUnFichierPrecedeLeMessageDeFin) {
    ecrit(QStringLiteral("a.jpg"));
    ecrit(QStringLiteral("b.jpg"));
    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
    const QString journal = photos() + QStringLiteral("/../journal.txt");
    const QString shell = this->shell();
    ASSERT_FALSE(shell.isEmpty());
    QProcess sh;
    sh.start(shell, {QStringLiteral("-c"),
                     QStringLiteral("\"$0\" rename -y --undo -t '<Num>' --data-dir \"$1\" \"$2\" "
                                    ">\"$3\" 2>&1"),
                     programme, donnees(), photos(), journal});
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(60000));
    QFile fichier(journal);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));

    EXPECT_EQ(
        QString::fromUtf8(fichier.readAll()),
        QStringLiteral("a.jpg -> 1.JPG\nb.jpg -> 2.JPG\nDeux fichiers permettant d'annuler le "
                       "renommage ont été créés dans le répertoire des photos.\nSur ce "
                       "système, lancez '%1/Annuler renommage.sh' ; sous Windows, Annuler "
                       "renommage.bat.\n")
            .arg(QFileInfo(photos()).canonicalFilePath()));
    EXPECT_EQ(sh.exitCode(), 0);
}

} // namespace
} // namespace kalvimbra::test
