// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli undo: the names of the last run put back from the folder's POSIX script without
// a shell, as the script itself puts them back.

#include "cli_fixture.h"

#include "common/folder_snapshot.h"
#include "engine/undo_script.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

QString Lignes(const QStringList& lignes) {
    return lignes.join(u'\n') + u'\n';
}

class CliAnnuler : public CliTest {
protected:
    ExecutionCli annule(const QStringList& options = {}) {
        return LanceCli(QStringList{QStringLiteral("undo")} + options + QStringList{photos()});
    }
    ExecutionCli renommeAvecAnnulation() {
        return renomme({QStringLiteral("-t"), QStringLiteral("<Nom>_x"), QStringLiteral("--undo"),
                        QStringLiteral("--yes")});
    }
};

// Names that are not valid UTF-8 and names that a shell would run: the dry run shows what the
// undo does without changing anything, the undo gives back the exact bytes and removes both
// undo files.
TEST_F(CliAnnuler, RendLesOctetsExactsApresUneSimulation) {
    for (const QByteArray& nom : {QByteArray("caf\xE9.jpg"), QByteArray("\xFF\xFE.jpg"),
                                  QByteArray("ok.jpg"), QByteArray("$(id) `x` 'q'.jpg")})
        ASSERT_TRUE(EcritFichier(photos(), nom, "photo " + nom));
    const auto initial = EtatDossier(photos());
    ASSERT_EQ(renommeAvecAnnulation().code, 0);
    const auto renomme = EtatDossier(photos());

    const ExecutionCli simulation = annule({QStringLiteral("-n")});

    EXPECT_EQ(simulation.code, 0) << simulation.erreurs.toStdString();
    EXPECT_EQ(EtatDossier(photos()), renomme);
    EXPECT_EQ(simulation.sortie.count(QStringLiteral(" -> ")), 4);
    EXPECT_TRUE(simulation.sortie.endsWith(u"Simulation : aucun fichier n'a été renommé.\n"_qs));

    const ExecutionCli reel = annule();

    EXPECT_EQ(reel.code, 0) << reel.erreurs.toStdString();
    EXPECT_EQ(reel.erreurs, QString());
    EXPECT_EQ(EtatDossier(photos()), initial);
    EXPECT_EQ(reel.sortie.section(u'\n', 0, 3), simulation.sortie.section(u'\n', 0, 3));
    EXPECT_TRUE(reel.sortie.endsWith(QStringLiteral("Les fichiers ont repris leur nom.\n")));
}

// The same folder undone twice, once by the script and once by the command: the same names, and
// the same words for a name taken since the run.
TEST_F(CliAnnuler, MemeIssueQueLeScript) {
    for (const char* nom : {"b.jpg", "a.jpg", "c.jpg"})
        ecrit(QString::fromLatin1(nom));
    ASSERT_EQ(renommeAvecAnnulation().code, 0);
    ecrit(QStringLiteral("c.jpg"), QByteArray("intrus"));
    const QString copie = photos() + QStringLiteral("-copie");
    ASSERT_TRUE(QDir().mkpath(copie));
    for (const auto& [nom, contenu] : EtatDossier(photos()))
        ASSERT_TRUE(EcritFichier(copie, nom, contenu));

    const QString shell = this->shell();
    ASSERT_FALSE(shell.isEmpty());
    QProcess sh;
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(shell, {copie + QStringLiteral("/Annuler renommage.sh")});
    sh.write("\n");
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(60000));
    const QString sortieScript = QString::fromUtf8(sh.readAll());
    const ExecutionCli commande = annule();

    EXPECT_EQ(sh.exitCode(), 1);
    EXPECT_EQ(commande.code, 1);
    EXPECT_EQ(EtatDossier(photos()), EtatDossier(copie));
    const QString pris = u"Le nom c.jpg est déjà pris : le fichier c_x.JPG garde son nom."_qs;
    EXPECT_TRUE(sortieScript.contains(pris)) << sortieScript.toStdString();
    EXPECT_EQ(commande.sortie, Lignes({pris, "b_x.JPG -> b.jpg", "a_x.JPG -> a.jpg",
                                       u"Certains fichiers n'ont pas repris leur nom. Libérez les "
                                       "noms déjà pris, puis relancez l'annulation : le fichier "
                                       "Annuler renommage.sh est conservé."_qs}));
    // The command never speaks of "ce script"; both keep only the line still useful.
    EXPECT_FALSE(commande.sortie.contains(u"ce script"_qs));
    EXPECT_EQ(EtatDossier(photos()).at(NomAnnulationSh),
              DebutAnnulationSh() + LigneAnnulationSh({"c_x.JPG"}, {"c.jpg"}) + FinAnnulationSh());
    test::VideDossier(copie);
    QDir(copie).removeRecursively();
}

TEST_F(CliAnnuler, ScriptModifieRefuseSansRienChanger) {
    ecrit(QStringLiteral("a.jpg"));
    ASSERT_EQ(renommeAvecAnnulation().code, 0);
    QFile script(dansPhotos(QString::fromUtf8(NomAnnulationSh)));
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("mv a_x.JPG /tmp/ailleurs\n");
    script.close();
    const auto avant = EtatDossier(photos());

    const ExecutionCli execution = annule();

    EXPECT_EQ(execution.code, 2);
    EXPECT_EQ(execution.sortie, QString());
    EXPECT_TRUE(execution.erreurs.contains(u"n'est pas une ligne écrite par Kalvimbra"_qs))
        << execution.erreurs.toStdString();
    EXPECT_EQ(EtatDossier(photos()), avant);
}

TEST_F(CliAnnuler, SansScriptOuSansDossier) {
    const ExecutionCli sansScript = annule();
    EXPECT_EQ(sansScript.code, 2);
    EXPECT_TRUE(sansScript.erreurs.startsWith(u"Aucun renommage à annuler"_qs))
        << sansScript.erreurs.toStdString();

    const ExecutionCli sansDossier =
        LanceCli({QStringLiteral("undo"), photos() + QStringLiteral("/absent")});
    EXPECT_EQ(sansDossier.code, 2);
    EXPECT_TRUE(sansDossier.erreurs.contains(QStringLiteral("inexistant")));

    const ExecutionCli sansArgument = LanceCli({QStringLiteral("undo")});
    EXPECT_EQ(sansArgument.code, 2);
}

} // namespace
} // namespace kalvimbra::test
