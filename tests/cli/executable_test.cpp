// The built kalvimbra-cli run as a process, as a user runs it: its own main, its real streams,
// the C locale.

#include "cli_fixture.h"

#include "common/folder_snapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

struct Processus {
    int code = -1;
    QString sortie;
    QString erreurs;
};

class ExecutableCli : public CliTest {
protected:
    Processus lance(const QStringList& arguments) {
        const QString programme =
            QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra-cli");
        EXPECT_TRUE(QFile::exists(programme)) << "build the kalvimbra-cli target first";
        QProcess processus;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environnement.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
        processus.setProcessEnvironment(environnement);
        processus.start(programme, arguments);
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

} // namespace
} // namespace kalvimbra::test
