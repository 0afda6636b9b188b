// SPDX-License-Identifier: GPL-3.0-or-later
// The files associated in the window: the count line tells the companions the list does not
// show, the one-file preview gives a member its group's number and names the members that follow
// it; the option in the naming options turns all that off.

#include "common/container_builder.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kalvimbra::test {
namespace {

TEST(FichiersAssociesFenetre, LeCompteEtLApercuNommentCeuxQuiSuivent) {
    EnvironnementFenetre environnement;
    const QDir dossier(environnement.dossierPhotos());
    ConstructeurExif exif;
    exif.ascii(Ifd::Exif, 0x9003, "2021:04:11 10:00:00");
    ASSERT_TRUE(EcritFichier(dossier.filePath("IMG_0001.CR2"), FichierTiff(exif)));
    ASSERT_TRUE(EcritFichier(dossier.filePath("IMG_0001.JPG"), JpegSansExif()));
    ASSERT_TRUE(EcritFichier(dossier.filePath("IMG_0001.xmp"), "<x:xmpmeta/>"));
    ASSERT_TRUE(EcritFichier(dossier.filePath("IMG_0002.JPG"), JpegSansExif()));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("vue %Num%"));
    Controle<QLineEdit>(*fenetre, "Text1")->setText(QStringLiteral("*.CR2;*.JPG"));
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_EQ(File1->count(), 3);
    const auto texte = [&](const char* nom) { return Controle<QLabel>(*fenetre, nom)->text(); };
    const auto apercu = [&](const QString& nom) {
        for (int ligne = 0; ligne < File1->count(); ++ligne) {
            if (TexteDeLigne(*File1, ligne) == nom)
                File1->setCurrentRow(ligne);
        }
        return texte("NomNouveau");
    };

    EXPECT_EQ(texte("Label1(1)"),
              QString::fromUtf8("3 fichiers correspondants (+ 1 fichier associé)."));
    EXPECT_EQ(apercu("IMG_0001.JPG"), QStringLiteral("vue 1.JPG\n+ IMG_0001.CR2, IMG_0001.xmp"));
    EXPECT_EQ(apercu("IMG_0001.CR2"), QStringLiteral("vue 1.CR2\n+ IMG_0001.JPG, IMG_0001.xmp"));
    EXPECT_EQ(apercu("IMG_0002.JPG"), QStringLiteral("vue 2.JPG"));

    Controle<QCheckBox>(*fenetre, "FichiersAssocies")->setChecked(false);
    EXPECT_EQ(texte("Label1(1)"), QStringLiteral("3 fichiers correspondants."));
    EXPECT_EQ(apercu("IMG_0001.JPG"), QStringLiteral("vue 2.JPG"));
    EXPECT_EQ(apercu("IMG_0002.JPG"), QStringLiteral("vue 3.JPG"));
}

} // namespace
} // namespace kalvimbra::test
