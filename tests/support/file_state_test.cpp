// SPDX-License-Identifier: GPL-3.0-or-later
// The stat facts that let a cache prove a file unchanged.

#include "support/file_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

bool Ecrit(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           fichier.write(octets) == octets.size();
}

TEST(EtatDuFichier, OnlyARegularFileExists) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString fichier = dossier.filePath("exif.ini");
    ASSERT_TRUE(Ecrit(fichier, "[Flash]\r\n"));

    const EtatFichier etat = EtatDuFichier(fichier);
    EXPECT_TRUE(etat.existe);
    EXPECT_TRUE(etat.ok);
    EXPECT_EQ(etat.taille, 9);
    EXPECT_FALSE(EtatDuFichier(dossier.filePath("absent.ini")).existe);
    EXPECT_FALSE(EtatDuFichier(dossier.path()).existe);
    EXPECT_FALSE(EtatDuFichier(QString()).existe);
}

TEST(EtatDuFichier, AFileReplacedByOneOfTheSameSizeDiffers) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString fichier = dossier.filePath("Parametres.dat");
    const QString nouveau = dossier.filePath("nouveau");
    ASSERT_TRUE(Ecrit(fichier, "abc"));
    ASSERT_TRUE(Ecrit(nouveau, "xyz"));
    const EtatFichier avant = EtatDuFichier(fichier);
    ASSERT_TRUE(QFile::remove(fichier)); // as an editor saves: a new file under the old name
    ASSERT_TRUE(QFile::rename(nouveau, fichier));

    const EtatFichier apres = EtatDuFichier(fichier);
    EXPECT_EQ(apres.taille, avant.taille);
    EXPECT_NE(apres, avant);
}

TEST(EtatProbant, OnlyAFileUnchangedForTheDoubtProves) {
    EtatFichier etat;
    etat.existe = etat.ok = true;
    etat.modificationNs = 10 * kDelaiDouteNs;
    etat.changementNs = etat.modificationNs;
    const qint64 apres = etat.modificationNs + kDelaiDouteNs;

    EXPECT_TRUE(EtatProbant(etat, apres));
    EXPECT_FALSE(EtatProbant(etat, apres - 1));
    EXPECT_FALSE(EtatProbant(etat, etat.modificationNs - kDelaiDouteNs)); // a time to come
    etat.changementNs = apres - 1; // a later status change (a rename, a chmod) counts too
    EXPECT_FALSE(EtatProbant(etat, apres));
    etat = EtatFichier{};
    EXPECT_FALSE(EtatProbant(etat, apres)); // no facts prove nothing
}

} // namespace
} // namespace kalvimbra
