// SPDX-License-Identifier: GPL-3.0-or-later
// The real kalvimbra-cli killed with SIGKILL in the middle of a long rename: every file is still
// there once, under its old or its new name, the POSIX undo script holds a line for every rename
// that took place, and running it gives every file its old name back.

#include "cli_fixture.h"

#include "common/disk_fixtures.h"
#include "common/folder_snapshot.h"
#include "engine/undo_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

constexpr int kNombre = 3000;

QByteArray Ancien(int i) {
    return QByteArray("p") + QByteArray::number(i).rightJustified(4, '0') + ".jpg";
}
QByteArray Nouveau(int i) { // the running number of p0000 is 1
    return QByteArray("k") + QByteArray::number(i + 1).rightJustified(4, '0') + ".JPG";
}

// Starts the program with its streams on /dev/null (standard output on `sortie` when given); its
// process id, or -1.
pid_t Demarre(const QString& programme, const QStringList& arguments,
              const QByteArray& sortie = "/dev/null") {
    std::vector<QByteArray> octets{QFile::encodeName(programme)};
    for (const QString& argument : arguments)
        octets.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : octets)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t enfant = fork();
    if (enfant == 0) {
        const int nul = open("/dev/null", O_RDWR);
        const int fichierSortie = open(sortie.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(nul, STDIN_FILENO);
        dup2(fichierSortie, STDOUT_FILENO);
        dup2(nul, STDERR_FILENO);
        setenv("LC_ALL", "C", 1);
        setenv("TZ", "Europe/Paris", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return enfant;
}

qint64 Taille(const QByteArray& chemin) {
    struct stat infos {};
    return stat(chemin.constData(), &infos) == 0 ? qint64(infos.st_size) : -1;
}

// Waits until the run's POSIX script holds `renames` registrations, or the run ends first: its
// pid then, with its status in `statut`; 0 while it still runs.
pid_t AttendRenommagesInscrits(pid_t enfant, const QByteArray& script, int renames, int& statut) {
    const qint64 seuil =
        DebutAnnulationSh().size() + renames * qint64(sizeof "renomme 'k0001.JPG' 'p0000.jpg'");
    pid_t fini = 0;
    while (Taille(script) < seuil && (fini = waitpid(enfant, &statut, WNOHANG)) == 0) {
    }
    return fini;
}

class ReliabilityInterruption : public CliTest, public testing::WithParamInterface<int> {};

TEST_P(ReliabilityInterruption, SigkillAuMilieuRienNEstPerduEtLeScriptRestaureTout) {
    const QString programme = QCoreApplication::applicationDirPath() + "/kalvimbra-cli";
    ASSERT_TRUE(QFile::exists(programme)) << "build the kalvimbra-cli target first";
    for (int i = 0; i < kNombre; ++i)
        ASSERT_TRUE(EcritFichier(photos(), Ancien(i), "photo " + QByteArray::number(i)));
    const std::set<QByteArray> ignores{NomAnnulationBat, NomAnnulationSh};
    const auto avant = ContenusDuDossier(photos());

    const pid_t enfant = Demarre(programme, {"rename", "--yes", "--undo", "-t", "k<Num>",
                                             "--data-dir", donnees(), photos()});
    ASSERT_GT(enfant, 0);
    // Killed once the script has registered a few renames, with thousands to go.
    const QByteArray script = CheminOctets(photos(), NomAnnulationSh);
    int statut = 0;
    const pid_t fini = AttendRenommagesInscrits(enfant, script, 20, statut);
    // Then a little later, so that the kill falls anywhere in the loop of one rename.
    const auto attente = std::chrono::microseconds(GetParam());
    for (const auto debut = std::chrono::steady_clock::now();
         fini == 0 && std::chrono::steady_clock::now() - debut < attente;) {
    }
    if (fini == 0) {
        kill(enfant, SIGKILL);
        ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    }
    ASSERT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL)
        << "the run ended before it could be killed";

    // Every file once, under one of its two names, with its content.
    EXPECT_EQ(ContenusDuDossier(photos(), ignores), avant);
    std::set<QByteArray> renommes;
    const std::set<QByteArray> presents = NomsDuDossierSur(photos(), ignores);
    for (int i = 0; i < kNombre; ++i) {
        const bool sousAncien = presents.contains(Ancien(i));
        const bool sousNouveau = presents.contains(Nouveau(i));
        EXPECT_NE(sousAncien, sousNouveau) << i;
        if (sousNouveau) {
            EXPECT_EQ(LitFichier(photos(), Nouveau(i)), "photo " + QByteArray::number(i));
            renommes.insert(Nouveau(i));
        }
    }
    EXPECT_GT(renommes.size(), 0u);
    EXPECT_LT(renommes.size(), size_t(kNombre));

    // The script: its header, then whole lines only; one registration for each rename done, and
    // at most one more, for the file that was being renamed when the process died.
    const QByteArray contenu = LitFichier(photos(), NomAnnulationSh);
    ASSERT_TRUE(contenu.startsWith(DebutAnnulationSh()));
    ASSERT_TRUE(contenu.endsWith('\n'));
    EXPECT_FALSE(contenu.contains(FinAnnulationSh()));
    std::set<QByteArray> enregistres;
    for (const QByteArray& ligne : contenu.mid(DebutAnnulationSh().size()).split('\n')) {
        if (ligne.isEmpty())
            continue;
        if (ligne + '\n' == OubliDerniereLigneSh())
            continue;
        ASSERT_TRUE(ligne.startsWith("renomme '")) << ligne.constData();
        enregistres.insert(ligne.mid(9, 9));
    }
    for (const QByteArray& nom : renommes)
        EXPECT_TRUE(enregistres.contains(nom)) << nom.constData() << " has no undo line";
    EXPECT_LE(enregistres.size(), renommes.size() + 1);

    QProcess sh;
    sh.setWorkingDirectory(QDir::tempPath());
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start("sh", {photos() + "/" + NomAnnulationSh});
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(120000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAll().right(2000).constData();
    std::set<QByteArray> anciens;
    for (int i = 0; i < kNombre; ++i)
        anciens.insert(Ancien(i));
    EXPECT_EQ(NomsDuDossierSur(photos(), {NomAnnulationBat}), anciens);
    EXPECT_EQ(ContenusDuDossier(photos(), ignores), avant);
}

// SIGTERM in the middle of a run whose standard output is a file: the report lines held in the
// buffer are written out before the program ends, one for each rename done (the file in flight
// may lack its line).
TEST_F(CliTest, ReliabilitySigtermLesLignesRassembleesSontEcrites) {
    const QString programme = QCoreApplication::applicationDirPath() + "/kalvimbra-cli";
    for (int i = 0; i < kNombre; ++i)
        ASSERT_TRUE(EcritFichier(photos(), Ancien(i), "photo " + QByteArray::number(i)));
    const QByteArray rapport = QFile::encodeName(photos()) + "/../rapport.txt";

    const pid_t enfant = Demarre(
        programme, {"rename", "--yes", "--undo", "-t", "k<Num>", "--data-dir", donnees(), photos()},
        rapport);
    ASSERT_GT(enfant, 0);
    const QByteArray script = CheminOctets(photos(), NomAnnulationSh);
    int statut = 0;
    const pid_t fini = AttendRenommagesInscrits(enfant, script, 50, statut);
    if (fini == 0) {
        kill(enfant, SIGTERM);
        ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    }
    ASSERT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGTERM)
        << "the run ended before it could be stopped";

    const std::set<QByteArray> presents = NomsDuDossierSur(photos());
    std::set<QByteArray> renommes;
    for (int i = 0; i < kNombre; ++i) {
        if (presents.contains(Nouveau(i)))
            renommes.insert(Ancien(i) + " -> " + Nouveau(i));
    }
    QFile fichier(QString::fromUtf8(rapport));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray contenu = fichier.readAll();
    ASSERT_TRUE(contenu.isEmpty() || contenu.endsWith('\n'));
    std::set<QByteArray> lignes;
    for (const QByteArray& ligne : contenu.split('\n')) {
        if (!ligne.isEmpty())
            lignes.insert(ligne);
    }
    EXPECT_GE(lignes.size(), 40u); // the registrations counted include the file in flight
    for (const QByteArray& ligne : lignes)
        EXPECT_TRUE(renommes.contains(ligne)) << ligne.constData();
    EXPECT_LE(renommes.size(), lignes.size() + 1);
}

// Microseconds between the threshold and the kill.
INSTANTIATE_TEST_SUITE_P(Delais, ReliabilityInterruption, testing::Values(0, 37, 151, 409, 1013),
                         [](const auto& info) { return std::to_string(info.param) + "us"; });

} // namespace
} // namespace kalvimbra::test
