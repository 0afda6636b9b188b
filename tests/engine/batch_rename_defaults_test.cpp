// SPDX-License-Identifier: GPL-3.0-or-later
// A run with every setting at its default, on a folder that holds a bit of everything (photos
// with and without a shot date, two photos of one second, a name already taken, a file that is
// not a photo, a file without an extension, a hostile name), pinned line by line: the report and
// both undo files. Every naming option is off by default, so this is what users renaming their
// folders as before get, byte for byte.

#include "engine/batch_rename.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "engine/rename_fixture.h"

#include "support/folder_listing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

class RenommageParDefaut : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(photos_.isValid() && donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
        dialogues_.reponseParDefaut = true;
        ecrit("IMG_0001.JPG", test::JpegDate("2021:04:11 15:47:53"));
        ecrit("IMG_0002.JPG", test::JpegDate("2021:04:11 15:47:53"));
        ecrit("IMG_0003.jpeg", test::JpegDate("2019:03:04 12:00:01"));
        ecrit("scan.jpg", test::JpegSansExif());
        ecrit("photo.png", "pas une photo");
        ecrit("notes", "pas d'extension");
        ecrit("it's $(x).jpg", test::JpegDate("2020:01:01 10:00:00"));
        ecrit("20190304 120001.JPEG", test::JpegDate("2019:03:04 12:00:01"));
    }

    void ecrit(const QByteArray& nom, const QByteArray& contenu) {
        ASSERT_TRUE(test::EcritFichier(photos_.path(), nom, contenu));
    }

    ResultatRenommage lance(const QString& modele, TriFichiers tri, bool simulation = false,
                            bool gardeRapport = true, Progression* progression = nullptr) {
        DemandeRenommage demande = test::Demande(
            photos_.path(), ListeFichiers(CheminNatif::depuisTexte(photos_.path()), "*"), modele,
            donnees_.filePath("Parametres.dat"));
        demande.tri = tri;
        demande.fichierAnnulation = true;
        demande.simulation = simulation;
        demande.gardeRapport = gardeRapport;
        SansProgression sansProgression;
        return RenommeFichiers(demande, dialogues_, progression ? *progression : sansProgression,
                               SystemeFichiersLocal());
    }

    QByteArray lit(const char* nom) const { return test::LitFichier(photos_.path(), nom); }

    QTemporaryDir photos_;
    QTemporaryDir donnees_;
    test::DialoguesFactices dialogues_;
};

TEST_F(RenommageParDefaut, ParNomLesLignesEtLesDeuxFichiersDAnnulation) {
    const ResultatRenommage resultat = lance("<DC> <HC>", TriFichiers::ParNom);

    ASSERT_TRUE(resultat.lance);
    EXPECT_EQ(
        resultat.rapport,
        QStringList({"20190304 120001 déjà selon le modèle.", "IMG_0001.JPG -> 20210411 154753.JPG",
                     "20210411 154753 existe déjà !", "20190304 120001 existe déjà !",
                     "it's $(x).jpg -> 20200101 100000.JPG", "notes -> 20000101 000000",
                     "photo.png -> 20000101 000000.PNG", "scan.jpg -> 20000101 000000.JPG"}));
    EXPECT_EQ(lit("Annuler renommage.bat"), DebutAnnulationBat() +
                                                "ren \"20210411 154753.JPG\" \"IMG_0001.JPG\"\r\n"
                                                "ren \"20200101 100000.JPG\" \"it's $(x).jpg\"\r\n"
                                                "ren \"20000101 000000\" \"notes\"\r\n"
                                                "ren \"20000101 000000.PNG\" \"photo.png\"\r\n"
                                                "ren \"20000101 000000.JPG\" \"scan.jpg\"\r\n"
                                                "del \"Annuler renommage.bat\"\r\n");
    EXPECT_EQ(lit("Annuler renommage.sh"), DebutAnnulationSh() +
                                               "renomme '20210411 154753.JPG' 'IMG_0001.JPG'\n"
                                               "renomme '20200101 100000.JPG' 'it'\\''s $(x).jpg'\n"
                                               "renomme '20000101 000000' 'notes'\n"
                                               "renomme '20000101 000000.PNG' 'photo.png'\n"
                                               "renomme '20000101 000000.JPG' 'scan.jpg'\n" +
                                               FinAnnulationSh());
}

// The lines as the progression is given them.
class ProgressionLignes : public SansProgression {
public:
    void ligneRapport(const QString& ligne) override { lignes.append(ligne); }
    QStringList lignes;
};

// A run that keeps no report in its result (the terminal's, which prints each line as it comes)
// gives every line to the progression all the same, and the same files.
TEST_F(RenommageParDefaut, SansRapportGardeChaqueLigneVaALaProgression) {
    const ResultatRenommage apercu = lance("<DC> <HC>", TriFichiers::ParNom, true);
    ASSERT_TRUE(apercu.lance);
    ASSERT_EQ(apercu.rapport.size(), 8);
    for (const bool simulation : {true, false}) {
        ProgressionLignes progression;
        const ResultatRenommage resultat =
            lance("<DC> <HC>", TriFichiers::ParNom, simulation, false, &progression);
        EXPECT_TRUE(resultat.rapport.isEmpty()) << simulation;
        EXPECT_EQ(apercu.rapport, progression.lignes) << simulation;
        ASSERT_EQ(resultat.fichiers.size(), apercu.fichiers.size());
        for (std::size_t k = 0; k < resultat.fichiers.size(); ++k) {
            EXPECT_EQ(resultat.fichiers[k].nouveau, apercu.fichiers[k].nouveau);
            EXPECT_EQ(resultat.fichiers[k].issue, apercu.fichiers[k].issue);
        }
    }
}

} // namespace
} // namespace kalvimbra
