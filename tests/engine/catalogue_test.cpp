// The variable catalogue: line splitting, kinds, and the cache that must never hide an edit.

#include "common/engine_fixtures.h"
#include "engine/catalogue.h"
#include "engine/renaming.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace kalvimbra {
namespace {

using test::LocaleImposee;

TEST(LigneParametres, QuatreChampsSansRienRogner) {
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
    EXPECT_FALSE(GenreDepuisType(QStringLiteral("DateCreation")));
    EXPECT_FALSE(GenreDepuisType(QStringLiteral("numfichier")));
    EXPECT_FALSE(GenreDepuisType(QStringLiteral("NumFichier ")));
}

class CacheDuCatalogue : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        chemin_ =
            test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\tyyyy")});
        reglages_.CheminParametres = chemin_;
        reglages_.Modele = QStringLiteral("<D>");
    }

    QString expanse() { return NomFichierGenere(reglages_, faits_).nom; }

    // Rewrites the file in place (same inode) with the same size, then puts its modification
    // time back to the nanosecond, as an editor that keeps times would.
    void ReecritEnPlace(const QByteArray& octets) {
        struct stat avant {};
        ASSERT_EQ(::stat(QFile::encodeName(chemin_).constData(), &avant), 0);
        QFile fichier(chemin_);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_EQ(fichier.size(), octets.size());
        ASSERT_EQ(fichier.write(octets), octets.size());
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

TEST_F(CacheDuCatalogue, UneModificationDeMemeTailleEtMemeDateSeVoitAuProchainAppel) {
    EXPECT_EQ(expanse(), QStringLiteral("2003"));
    ReecritEnPlace(QByteArray("DateClich\xE9\td\t<D>\tmmdd\r\n"));
    EXPECT_EQ(expanse(), QStringLiteral("1129"));
}

TEST_F(CacheDuCatalogue, UnFichierRemplaceSeVoitAuProchainAppel) {
    EXPECT_EQ(expanse(), QStringLiteral("2003"));
    test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\tdd")});
    EXPECT_EQ(expanse(), QStringLiteral("29"));
}

TEST_F(CacheDuCatalogue, UnFichierDisparuDonneUneErreurPuisRevient) {
    EXPECT_EQ(expanse(), QStringLiteral("2003"));
    ASSERT_TRUE(QFile::remove(chemin_));
    EXPECT_FALSE(NomFichierGenere(reglages_, faits_).ok());
    test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\tyy")});
    EXPECT_EQ(expanse(), QStringLiteral("03"));
}

// The decision of the cache, with a scripted stat and clock.
class DecisionDuCache : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        chemin_ = test::EcritCatalogue(dossier_.path(), {QStringLiteral("NumFichier\tn\t<N>")});
        etat_.ok = true;
        etat_.taille = 20;
        etat_.modificationNs = kMaintenant - 3600 * kSeconde;
        etat_.changementNs = etat_.modificationNs;
    }

    CacheCatalogue cache() {
        return CacheCatalogue([this](const QString&) { return etat_; }, [] { return kMaintenant; });
    }

    static constexpr qint64 kSeconde = 1'000'000'000;
    static constexpr qint64 kMaintenant = 1'700'000'000 * kSeconde;
    QTemporaryDir dossier_;
    QString chemin_;
    EtatFichier etat_;
};

TEST_F(DecisionDuCache, UnFichierAncienEtInchangeNEstPasRelu) {
    CacheCatalogue cache = this->cache();
    ASSERT_TRUE(cache.lit(chemin_).catalogue);
    ASSERT_TRUE(cache.lit(chemin_).catalogue);
    EXPECT_EQ(cache.lectures(), 1);
}

TEST_F(DecisionDuCache, UnChangementDeLEtatFaitRelire) {
    CacheCatalogue cache = this->cache();
    cache.lit(chemin_);
    ++etat_.inode;
    cache.lit(chemin_);
    etat_.changementNs += 1;
    cache.lit(chemin_);
    EXPECT_EQ(cache.lectures(), 3);
    EXPECT_EQ(cache.compilations(), 1); // same lines: not compiled again
}

TEST_F(DecisionDuCache, UnFichierRecentEstComparePourUneModificationDansLeMemeTic) {
    etat_.modificationNs = kMaintenant - kSeconde;
    etat_.changementNs = etat_.modificationNs;
    CacheCatalogue cache = this->cache();
    EXPECT_EQ(cache.lit(chemin_).catalogue->variables.size(), 1u);
    test::EcritCatalogue(dossier_.path(), {QStringLiteral("NumFichier\tn\t<M>"),
                                           QStringLiteral("NumFichier\tn\t<N>")});
    EXPECT_EQ(cache.lit(chemin_).catalogue->variables.size(), 2u);
    EXPECT_EQ(cache.lectures(), 2);
}

TEST_F(DecisionDuCache, UnFichierAuxDatesFuturesEstToujoursCompare) {
    etat_.modificationNs = kMaintenant + 3600 * kSeconde;
    CacheCatalogue cache = this->cache();
    cache.lit(chemin_);
    cache.lit(chemin_);
    EXPECT_EQ(cache.lectures(), 2);
}

TEST_F(DecisionDuCache, SansEtatDuFichierToujoursCompare) {
    etat_ = EtatFichier{};
    CacheCatalogue cache = this->cache();
    cache.lit(chemin_);
    cache.lit(chemin_);
    EXPECT_EQ(cache.lectures(), 2);
    EXPECT_EQ(cache.compilations(), 1);
}

TEST_F(DecisionDuCache, UnAutreCheminEstLu) {
    CacheCatalogue cache = this->cache();
    cache.lit(chemin_);
    QTemporaryDir deuxieme;
    const QString cheminDeux = test::EcritCatalogue(deuxieme.path(), {});
    EXPECT_TRUE(cache.lit(cheminDeux).catalogue->variables.empty());
    EXPECT_EQ(cache.lectures(), 2);
}

} // namespace
} // namespace kalvimbra
