// SPDX-License-Identifier: GPL-3.0-or-later
// The variable catalogue: line splitting, kinds, and the one-call expansion that reads the file
// afresh, so that no edit is ever hidden from it.

#include "common/engine_fixtures.h"
#include "engine/catalogue.h"
#include "engine/renaming.h"
#include "kept/single_expansion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace kalvimbra {
namespace {

using test::LocaleImposee;

// Checks how a tab-separated line is cut, which words name a kind, and that an expansion sees the
// file's current content. The first tests work on literals, without the disk. The fixture's tests
// write a one-line catalogue to a temporary folder, expand the template <D>, change the file, then
// expand again with the same settings: a second result equal to the first would mean stale
// content.
TEST(LigneParametres, QuatreChampsSansRienRogner) {
    // Blanks beside a tab belong to their field, so " \t<D> \t yyyy \t" gives "<D> " and " yyyy ";
    // the fifth field is dropped.
    const LigneParametres ligne = DecoupeLigneParametres(
        QStringLiteral("DateCliché\t Date du cliché#Exemple \t<D> \t yyyy \tignoré"));
    EXPECT_EQ(ligne.type, QStringLiteral("DateCliché"));
    EXPECT_EQ(ligne.description, QStringLiteral(" Date du cliché#Exemple "));
    EXPECT_EQ(ligne.jeton, QStringLiteral("<D> "));
    EXPECT_EQ(ligne.motif, QStringLiteral(" yyyy "));
}

TEST(LigneParametres, ChampsAbsentsVides) {
    const LigneParametres ligne = DecoupeLigneParametres(QStringLiteral("NumFichier\tn"));
    EXPECT_EQ(ligne.description, QStringLiteral("n"));
    EXPECT_TRUE(ligne.jeton.isEmpty());
    EXPECT_TRUE(ligne.motif.isEmpty());
}

TEST(GenreVariable, LesNeufMotsExactementEtRienDAutre) {
    EXPECT_EQ(GenreDepuisType(QStringLiteral("DateCréation")), GenreVariable::DateCreation);
    EXPECT_EQ(GenreDepuisType(QStringLiteral("HeureCliché")), GenreVariable::HeureCliche);
    EXPECT_EQ(GenreDepuisType(QStringLiteral("RepFichier")), GenreVariable::RepFichier);
    // The match is exact: a missing accent, another case or a trailing blank each give an empty
    // optional.
    EXPECT_FALSE(GenreDepuisType(QStringLiteral("DateCreation")));
    EXPECT_FALSE(GenreDepuisType(QStringLiteral("numfichier")));
    EXPECT_FALSE(GenreDepuisType(QStringLiteral("NumFichier ")));
}

class LectureDuCatalogue : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        chemin_ =
            test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\tyyyy")});
        reglages_.CheminParametres = CheminNatif::depuisTexte(chemin_);
        reglages_.Modele = QStringLiteral("<D>");
    }

    // Keeps the name alone; a test that expects a failure calls NomFichierGenere itself to read
    // ok().
    QString expanse() { return NomFichierGenere(reglages_, faits_).nom; }

    // Rewrites the file in place (same inode) with the same size, then puts its modification
    // time back to the nanosecond, as an editor that keeps times would.
    void ReecritEnPlace(const QByteArray& octets) {
        // Taken before the file is opened, since the write changes the modification time.
        struct stat avant {};
        ASSERT_EQ(::stat(QFile::encodeName(chemin_).constData(), &avant), 0);
        QFile fichier(chemin_);
        // ReadWrite keeps the content; WriteOnly alone would truncate the file and the size check
        // below would fail.
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_EQ(fichier.size(), octets.size());
        ASSERT_EQ(fichier.write(octets), octets.size());
        // Closing flushes Qt's buffer; a flush after utimensat would move the modification time
        // again.
        fichier.close();
        const struct timespec temps[2] = {avant.st_atim, avant.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(chemin_).constData(), temps, 0), 0);
    }

    QTemporaryDir dossier_;
    QString chemin_;
    ReglagesModele reglages_;
    FaitsFichier faits_ = FaitsExemple();
    LocaleImposee locale_{test::LocaleFrancaise()};
};

TEST_F(LectureDuCatalogue, UneModificationDeMemeTailleEtMemeDateSeVoitAuProchainAppel) {
    EXPECT_EQ(expanse(), QStringLiteral("2003"));
    // "yyyy" and "mmdd" have the same length, so the size stays at 23 bytes while 29 November 2003
    // now gives 1129.
    ReecritEnPlace(QByteArray("DateClich\xE9\td\t<D>\tmmdd\r\n"));
    EXPECT_EQ(expanse(), QStringLiteral("1129"));
}

TEST_F(LectureDuCatalogue, UnFichierRemplaceSeVoitAuProchainAppel) {
    EXPECT_EQ(expanse(), QStringLiteral("2003"));
    test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\tdd")});
    EXPECT_EQ(expanse(), QStringLiteral("29"));
}

TEST_F(LectureDuCatalogue, UnFichierDisparuDonneUneErreurPuisRevient) {
    EXPECT_EQ(expanse(), QStringLiteral("2003"));
    ASSERT_TRUE(QFile::remove(chemin_));
    EXPECT_FALSE(NomFichierGenere(reglages_, faits_).ok());
    test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\tyy")});
    EXPECT_EQ(expanse(), QStringLiteral("03"));
}

} // namespace
} // namespace kalvimbra
