// SPDX-License-Identifier: GPL-3.0-or-later
// The built kalvimbra-cli run as a process, as a user runs it: its own main, its real streams,
// the C locale.

#include "cli_fixture.h"

#include "common/folder_snapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

struct Processus {
    int code = -1;
    QString sortie;
    QString erreurs;
};

class ExecutableCli : public CliTest {
protected:
    // `versTubeFerme`: standard output and error go to a pipe that nobody reads any more.
    Processus lance(const QStringList& arguments, bool versTubeFerme = false) {
        const QString programme =
            QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
        EXPECT_TRUE(QFile::exists(programme)) << "build the kalvimbra-cli target first";
        QProcess processus;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environnement.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
        processus.setProcessEnvironment(environnement);
        int tube[2] = {-1, -1};
        if (versTubeFerme) {
            EXPECT_EQ(pipe(tube), 0);
            close(tube[0]);
            processus.setChildProcessModifier([ecriture = tube[1]] {
                dup2(ecriture, STDOUT_FILENO);
                dup2(ecriture, STDERR_FILENO);
            });
        }
        processus.start(programme, arguments);
        if (versTubeFerme)
            close(tube[1]);
        processus.closeWriteChannel(); // standard input is no terminal
        Processus resultat;
        if (!processus.waitForFinished(60000))
            return resultat;
        resultat.code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
        resultat.sortie = QString::fromUtf8(processus.readAllStandardOutput());
        resultat.erreurs = QString::fromUtf8(processus.readAllStandardError());
        return resultat;
    }
};

// undo takes no --data-dir: the check of the options leaves Qt nothing to warn about.
TEST_F(ExecutableCli, UndoNEcritQueSesPropresMessages) {
    ecrit(QStringLiteral("a.jpg"));
    ASSERT_EQ(lance({QStringLiteral("rename"), QStringLiteral("-y"), QStringLiteral("--undo"),
                     QStringLiteral("-t"), QStringLiteral("<Num>"), QStringLiteral("--data-dir"),
                     donnees(), photos()})
                  .code,
              0);
    const Processus annulation = lance({QStringLiteral("undo"), photos()});
    EXPECT_EQ(annulation.code, 0);
    EXPECT_FALSE(annulation.erreurs.contains(QStringLiteral("QCommandLineParser")))
        << annulation.erreurs.toStdString();
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("a.jpg"))));
}

TEST_F(ExecutableCli, AfficheSaVersion) {
    const Processus processus = lance({QStringLiteral("--version")});
    EXPECT_EQ(processus.sortie, QStringLiteral("kalvimbra-cli 1.0.35\n"));
    EXPECT_EQ(processus.code, 0);
}

// Under the C locale the names of months are French, the interface's language.
TEST_F(ExecutableCli, SimuleEnFrancaisSousLaLocaleC) {
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:11:29 07:55:00"));
    const auto avant = EtatDossier(photos());
    const Processus processus =
        lance({QStringLiteral("rename"), QStringLiteral("-n"), QStringLiteral("-t"),
               QStringLiteral("<DateLongue> <HeureCliche>"), QStringLiteral("--data-dir"),
               donnees(), photos()});
    EXPECT_EQ(processus.sortie, QStringLiteral("a.jpg -> 29 novembre 2003 07h55.JPG\n"));
    EXPECT_EQ(processus.erreurs, QString());
    EXPECT_EQ(processus.code, 0);
    EXPECT_EQ(EtatDossier(photos()), avant);
}

TEST_F(ExecutableCli, SansTerminalNiOuiRienNEstRenomme) {
    ecrit(QStringLiteral("a.jpg"));
    const auto avant = EtatDossier(photos());
    const Processus processus =
        lance({QStringLiteral("rename"), QStringLiteral("--data-dir"), donnees(), photos()});
    EXPECT_EQ(processus.code, 2);
    EXPECT_TRUE(processus.erreurs.startsWith(
        QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ? (o/n) n\n")));
    EXPECT_EQ(processus.sortie, QString());
    EXPECT_EQ(EtatDossier(photos()), avant);
}

// kalvimbra-cli rename ... 2>&1 | head -1: the reader leaves while messages are still written.
TEST_F(ExecutableCli, UnLecteurQuiSEnVaNArretePasLeRenommage) {
    ecrit(QStringLiteral("a.jpg"), PhotoPriseLe("2003:13:45 10:00:00")); // a message, twice
    ecrit(QStringLiteral("b.jpg"));
    const auto contenus = ContenusDuDossier(photos());
    const Processus processus =
        lance({QStringLiteral("rename"), QStringLiteral("-y"), QStringLiteral("-s"),
               QStringLiteral("shot"), QStringLiteral("--undo"), QStringLiteral("--data-dir"),
               donnees(), photos()},
              true);
    EXPECT_EQ(processus.code, 0);
    EXPECT_EQ(NomsDuDossierSur(photos()),
              (std::set<QByteArray>{"Photo 1.JPG", "Photo 2.JPG", "Annuler renommage.bat",
                                    "Annuler renommage.sh"}));
    EXPECT_EQ(ContenusDuDossier(photos(), {"Annuler renommage.bat", "Annuler renommage.sh"}),
              contenus);
}

} // namespace
} // namespace kalvimbra::test
