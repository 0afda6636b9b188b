// SPDX-License-Identifier: GPL-3.0-or-later
// The built kalvimbra-cli run as a process, as a user runs it: its own main, its real streams,
// the C locale.

#include "cli_fixture.h"

#include "common/folder_snapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

// The result of one run. code stays at -1 when the process did not finish in time or was ended by
// a signal, which no real exit status, 0 to 255, can be confused with.
struct Processus {
    int code = -1;
    QString sortie;
    QString erreurs;
};

// Adds to the folders of CliTest a way to start the built program, which must lie in the same
// directory as the test binary.
class ExecutableCli : public CliTest {
protected:
    // `versTubeFerme`: standard output and error go to a pipe that nobody reads any more.
    Processus lance(const QStringList& arguments, bool versTubeFerme = false) {
        const QString programme =
            QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
        EXPECT_TRUE(QFile::exists(programme)) << "build the kalvimbra-cli target first";
        QProcess processus;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so the settings of the machine cannot be
        // what makes the output French. The time zone is fixed for the same reason: one result
        // everywhere.
        environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environnement.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
        processus.setProcessEnvironment(environnement);
        int tube[2] = {-1, -1};
        if (versTubeFerme) {
            EXPECT_EQ(pipe(tube), 0);
            // Closed before the start, so the child inherits no read end. With no reader left, its
            // writes raise SIGPIPE or, where that signal is ignored, fail with EPIPE.
            close(tube[0]);
            // Runs in the child between fork and exec, after QProcess has connected its own pipes,
            // and replaces them. In this mode sortie and erreurs therefore come back empty.
            processus.setChildProcessModifier([ecriture = tube[1]] {
                dup2(ecriture, STDOUT_FILENO);
                dup2(ecriture, STDERR_FILENO);
            });
        }
        processus.start(programme, arguments);
        // The child has had its own copy since the fork in start, so the parent can drop this one.
        if (versTubeFerme)
            close(tube[1]);
        processus.closeWriteChannel(); // standard input is no terminal
        Processus resultat;
        // After 60 seconds the default result goes back, with code -1, and the destructor of
        // QProcess kills the process.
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
    // The formats come from LignesParametres: d mmmm yyyy turns 2003:11:29 into "29 novembre
    // 2003", and hh"h"nn turns 07:55:00 into "07h55".
    EXPECT_EQ(processus.sortie, QStringLiteral("a.jpg -> 29 novembre 2003 07h55.JPG\n"));
    EXPECT_EQ(processus.erreurs, QString());
    EXPECT_EQ(processus.code, 0);
    EXPECT_EQ(EtatDossier(photos()), avant);
}

// Without -y the question is still written. The closed input counts as a no, shown as "n" after
// the question, and the run ends with code 2 and the folder as it was.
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
    // Nothing can be read from the output here, so the exit code and the folder have to show that
    // the run went to its end, undo scripts included.
    EXPECT_EQ(processus.code, 0);
    EXPECT_EQ(NomsDuDossierSur(photos()),
              (std::set<QByteArray>{"Photo 1.JPG", "Photo 2.JPG", "Annuler renommage.bat",
                                    "Annuler renommage.sh"}));
    // The two scripts are new and left out of the comparison: names have changed, the contents of
    // the photos must not.
    EXPECT_EQ(ContenusDuDossier(photos(), {"Annuler renommage.bat", "Annuler renommage.sh"}),
              contenus);
}

// Installed in a folder whose name is not valid UTF-8, the program finds the data files beside
// it: its folder is taken from the bytes the system gives, not from a decoded text. Started from
// those bytes too (posix_spawn), as a shell starts it.
TEST_F(ExecutableCli, TrouveSesDonneesDansUnDossierAuNomNonUtf8) {
    const QByteArray programme = QFile::encodeName(QCoreApplication::applicationDirPath() +
                                                   QStringLiteral("/kalvimbra-cli"));
    QTemporaryDir racine;
    const QByteArray dossier = QFile::encodeName(racine.path()) + "/programme \xff\xe9";
    ASSERT_EQ(::mkdir(dossier.constData(), 0700), 0);
    const QByteArray installe = dossier + "/kalvimbra-cli";
    ASSERT_EQ(::link(programme.constData(), installe.constData()), 0) << std::strerror(errno);
    for (const char* nom : {"Modeles.dat", "Parametres.dat"}) {
        QFile donnee(donnees() + u'/' + QLatin1String(nom));
        ASSERT_TRUE(donnee.open(QIODevice::ReadOnly));
        const QByteArray octets = donnee.readAll();
        const int fd =
            ::open((dossier + '/' + nom).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, octets.constData(), size_t(octets.size())), octets.size());
        ::close(fd);
    }
    // Qt cannot remove what it cannot name: the folder is emptied by its bytes.
    const auto vide = qScopeGuard([&] {
        for (const char* nom : {"Modeles.dat", "Parametres.dat", "kalvimbra-cli"})
            ::unlink((dossier + '/' + nom).constData());
        ::rmdir(dossier.constData());
    });

    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    char* arguments[] = {const_cast<char*>(installe.constData()), const_cast<char*>("variables"),
                         nullptr};
    pid_t enfant = -1;
    const int lance =
        posix_spawn(&enfant, installe.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    ASSERT_EQ(lance, 0);
    QByteArray sortie;
    char morceau[4096];
    for (ssize_t lus; (lus = ::read(tube[0], morceau, sizeof morceau)) > 0;)
        sortie.append(morceau, lus);
    ::close(tube[0]);
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("\n<Num>\t")) << sortie.toStdString();
}

} // namespace
} // namespace kalvimbra::test
