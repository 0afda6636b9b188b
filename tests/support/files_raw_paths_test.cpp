// SPDX-License-Identifier: GPL-3.0-or-later
// Paths that hold bytes which are not valid UTF-8 reach the system as those bytes: each helper
// finds the file named, never the one whose name only shows alike.

#include "support/files.h"

#include "common/disk_fixtures.h"
#include "support/file_opening.h"
#include "support/native_name.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::CreeDossier;
using test::CreeLien;
using test::EcritFichier;

class CheminsBruts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        ASSERT_TRUE(EcritFichier(dossier_.path(), "caf\xe9.txt", "le bon"));
        ASSERT_TRUE(EcritFichier(dossier_.path(), "caf\xef\xbf\xbd.txt", "le sosie"));
        ASSERT_TRUE(CreeDossier(dossier_.path(), "album\xff"));
        ASSERT_TRUE(CreeLien(dossier_.path(), "lien\xe9", "caf\xe9.txt"));
    }
    QString chemin(const QByteArray& nom) const {
        return dossier_.path() + u'/' + TexteDepuisOctets(nom);
    }

    QTemporaryDir dossier_;
};

// As the window's preview opens a picture: the file of the text's bytes, never its look-alike.
TEST_F(CheminsBruts, OpensTheFileNamedByItsBytes) {
    const FichierLecture ouvert =
        FichierLecture::ouvre(CheminNatif::depuisTexte(chemin("caf\xe9.txt")));
    QFile fichier;
    ASSERT_TRUE(ouvert.ouvreAussi(fichier));
    EXPECT_EQ(fichier.readAll(), "le bon");
    const FichierLecture absent =
        FichierLecture::ouvre(CheminNatif::depuisTexte(chemin("caf\xe8.txt")));
    QFile rien;
    EXPECT_FALSE(absent.ouvreAussi(rien));
    EXPECT_FALSE(rien.isOpen());
}

TEST_F(CheminsBruts, TellsWhatThePathNames) {
    EXPECT_EQ(GenreDuChemin(chemin("caf\xe9.txt")), GenreChemin::Fichier);
    EXPECT_EQ(GenreDuChemin(chemin("album\xff")), GenreChemin::Dossier);
    EXPECT_EQ(GenreDuChemin(chemin("album\xfe")), GenreChemin::Absent);
    EXPECT_TRUE(FichierExiste(chemin("lien\xe9")));
    EXPECT_FALSE(FichierExiste(chemin("\xef\xbb\xbf"
                                      "caf\xe9.txt")));
}

TEST_F(CheminsBruts, ResolvesLinksToTheExactBytes) {
    EXPECT_EQ(OctetsDepuisTexte(CheminReel(chemin("lien\xe9"))),
              OctetsDepuisTexte(CheminReel(dossier_.path())) + "/caf\xe9.txt");
    EXPECT_EQ(CheminReel(chemin("lien\xe8")), QString());
}

} // namespace
} // namespace kalvimbra
