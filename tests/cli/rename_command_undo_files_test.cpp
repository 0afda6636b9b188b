// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli rename and the way back: the dry run refuses the names that the file system
// refuses; a run that renames nothing leaves the undo files of the last one; a run never renames
// them; --yes says when it replaced them.

#include "cli_fixture.h"

#include "common/folder_snapshot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

const QString kScript = QStringLiteral("Annuler renommage.sh");
const QString kBat = QStringLiteral("Annuler renommage.bat");
const QString kRemplaces =
    QStringLiteral("Les fichiers d'annulation du renommage précédent ont été remplacés.");
const QString kAnnonce =
    QStringLiteral("Deux fichiers permettant d'annuler le renommage ont été créés");

QByteArray Contenu(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// New names of 255 and 256 bytes on a file system that takes 255: the dry run and the run give
// the same lines.
TEST_F(CliTest, ReliabilityNomDe256OctetsRefuseParLaSimulationCommeParLeRenommage) {
    ecrit(QStringLiteral("a.jpg"));
    ecrit(QStringLiteral("bb.jpg"));
    const QStringList options = {QStringLiteral("-t"), QStringLiteral("<Nom>") + QString(250, u'x'),
                                 QStringLiteral("--undo")};

    const ExecutionCli simulation = renomme(options + QStringList{QStringLiteral("-n")});
    const ExecutionCli reel = renomme(options + QStringList{QStringLiteral("-y")});

    const QString nouveau = QStringLiteral("a") + QString(250, u'x') + QStringLiteral(".JPG");
    EXPECT_EQ(reel.sortie,
              QStringLiteral("a.jpg -> ") + nouveau +
                  QStringLiteral("\nbb.jpg n'a pas pu être renommé : nom trop long\n"));
    EXPECT_EQ(simulation.sortie, reel.sortie);
    EXPECT_EQ(simulation.code, reel.code);
    EXPECT_TRUE(QFile::exists(dansPhotos(nouveau)));
    EXPECT_TRUE(QFile::exists(dansPhotos(QStringLiteral("bb.jpg"))));
}

// The second run finds every file as the template gives it: the way back of the first stays.
TEST_F(CliTest, ReliabilityRenommageSansEffetGardeLeCheminDuRetour) {
    ecrit(QStringLiteral("a.jpg"));
    const QStringList options = {QStringLiteral("--undo"), QStringLiteral("--yes")};
    const ExecutionCli premier = renomme(options);
    ASSERT_EQ(premier.sortie, QStringLiteral("a.jpg -> Photo 1.JPG\n"));
    const QByteArray script = Contenu(dansPhotos(kScript));
    const QByteArray bat = Contenu(dansPhotos(kBat));

    const ExecutionCli second = renomme(options);

    EXPECT_EQ(second.sortie, QStringLiteral("Photo 1 déjà selon le modèle.\n"));
    EXPECT_EQ(Contenu(dansPhotos(kScript)), script);
    EXPECT_EQ(Contenu(dansPhotos(kBat)), bat);
    EXPECT_FALSE(second.erreurs.contains(kAnnonce)) << second.erreurs.toStdString();
    EXPECT_FALSE(second.erreurs.contains(kRemplaces));
}

TEST_F(CliTest, ReliabilityOuiATousDitQueLesFichiersDAnnulationSontRemplaces) {
    ecrit(QStringLiteral("a.jpg"));
    const ExecutionCli premier = renomme({QStringLiteral("--undo"), QStringLiteral("--yes")});
    EXPECT_FALSE(premier.erreurs.contains(kRemplaces)) << "nothing was there to replace";

    const ExecutionCli second = renomme({QStringLiteral("-t"), QStringLiteral("<Nom>_x"),
                                         QStringLiteral("--undo"), QStringLiteral("--yes")});

    EXPECT_EQ(second.sortie, QStringLiteral("Photo 1.JPG -> Photo 1_x.JPG\n"));
    EXPECT_TRUE(second.erreurs.contains(kRemplaces + u'\n')) << second.erreurs.toStdString();
}

// With every file listed and no undo option, the scripts of the last run keep their names.
TEST_F(CliTest, ReliabilityLesFichiersDAnnulationNeSontJamaisRenommes) {
    ecrit(QStringLiteral("r.jpg"));
    ASSERT_EQ(renomme({QStringLiteral("--undo"), QStringLiteral("--yes")}).code, 0);
    const auto avant = EtatDossier(photos());

    const ExecutionCli tous =
        renomme({QStringLiteral("-f"), QStringLiteral("*"), QStringLiteral("-t"),
                 QStringLiteral("<Nom> r"), QStringLiteral("--yes")});

    const QString refus =
        QStringLiteral(" n'a pas pu être renommé : c'est un fichier d'annulation d'un renommage "
                       "précédent\n");
    EXPECT_EQ(tous.sortie,
              kBat + refus + kScript + refus + QStringLiteral("Photo 1.JPG -> Photo 1 r.JPG\n"));
    EXPECT_EQ(Contenu(dansPhotos(kScript)), avant.at(kScript.toUtf8()));
    EXPECT_EQ(Contenu(dansPhotos(kBat)), avant.at(kBat.toUtf8()));
}

// Started from a prompt in another folder, or as administrator (which starts in System32), the
// batch file must act in its own folder: it makes that folder the current one first, and stops
// when it cannot.
TEST_F(CliTest, ReliabilityLeFichierBatAgitDansSonDossier) {
    ecrit(QStringLiteral("a.jpg"));
    ASSERT_EQ(renomme({QStringLiteral("--undo"), QStringLiteral("--yes")}).code, 0);

    const QList<QByteArray> lignes = Contenu(dansPhotos(kBat)).split('\n');

    ASSERT_GE(lignes.size(), 3);
    EXPECT_EQ(lignes[0], "echo off\r");
    EXPECT_EQ(lignes[1], "cd /d \"%~dp0\" || exit /b 1\r");
}

} // namespace
} // namespace kalvimbra::test
