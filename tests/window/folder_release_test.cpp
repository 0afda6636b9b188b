// SPDX-License-Identifier: GPL-3.0-or-later
// A folder that was only looked at is not held open: its volume can be unmounted.

#include "common/exif_builder.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kalvimbra::test {
namespace {

// The descriptors of this process open on `dossier`.
int DescripteursSur(const QString& dossier) {
    const QString cible = QFileInfo(dossier).canonicalFilePath();
    int nombre = 0;
    QDirIterator descripteurs(QStringLiteral("/proc/self/fd"),
                              QDir::System | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (descripteurs.hasNext()) {
        const QString lien = descripteurs.next();
        nombre += QFileInfo(lien).symLinkTarget() == cible ? 1 : 0;
    }
    return nombre;
}

TEST(DossierRelache, ApresLApercuEtLaListeAucunDescripteurNeResteOuvert) {
    EnvironnementFenetre environnement;
    for (const char* nom : {"a.jpg", "b.jpg"}) {
        ASSERT_TRUE(EcritFichier(QDir(environnement.dossierPhotos()).filePath(nom),
                                 JpegAvecDateNumerisation("2003:11:29 07:55:00")));
    }
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_EQ(File1->count(), 2);
    // Every sort: the shot-date one reads every photo to number the one previewed.
    auto* tri = Controle<QComboBox>(*fenetre, "cboTriFichiers");
    for (int index = 0; index < tri->count(); ++index) {
        tri->setCurrentIndex(index);
        File1->setCurrentRow(1 - File1->currentRow());
        ASSERT_NE(Controle<QLabel>(*fenetre, "NomNouveau")->text(), QStringLiteral("-"));
        EXPECT_EQ(DescripteursSur(environnement.dossierPhotos()), 0) << index;
    }
    // A dry run lets it go as well.
    Controle<QPushButton>(*fenetre, "Command2")->click();
    EXPECT_EQ(DescripteursSur(environnement.dossierPhotos()), 0);
}

} // namespace
} // namespace kalvimbra::test
