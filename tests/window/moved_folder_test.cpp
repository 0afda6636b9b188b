// SPDX-License-Identifier: GPL-3.0-or-later
// The window after a run whose folder was moved or removed while a message waited: the run went
// on in the folder it opened first, and the window follows the photos there (or, when they are
// gone, lists nothing) instead of listing the folder now at the old path.

#include "common/exif_builder.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kalvimbra::test {
namespace {

struct CasDossierParti {
    const char* nom;
    bool supprime; // removed; otherwise moved to "deplace"
};

class DossierPartiPendantLeRenommage : public FenetreSurLesPhotos,
                                       public ::testing::WithParamInterface<CasDossierParti> {
protected:
    QString deplace() const { return environnement.chemin(QStringLiteral("deplace")); }

    // The folder goes (moved or removed), and another is made at its path with a file of a
    // listed name.
    void partEtRemplace() {
        const QString photos = environnement.dossierPhotos();
        if (GetParam().supprime)
            ASSERT_TRUE(QDir(photos).removeRecursively());
        else
            ASSERT_TRUE(QDir().rename(photos, deplace()));
        ASSERT_TRUE(QDir().mkdir(photos));
        ASSERT_TRUE(EcritFichier(photos + QStringLiteral("/a.jpg"), "intrus"));
    }
};

TEST_P(DossierPartiPendantLeRenommage, LaFenetreSuitLesPhotos) {
    // A month that does not exist: its message is shown at the file's rename, after the names
    // were read.
    ASSERT_TRUE(EcritFichier(environnement.dossierPhotos() + QStringLiteral("/a.jpg"),
                             JpegAvecDateNumerisation("2003:13:29 07:55:00")));
    ASSERT_NO_FATAL_FAILURE(ouvreAvec({"b.jpg"}));
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("vue %Num% %DateCliche%"));
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
    auto* Command3 = Controle<QPushButton>(*fenetre, "Command3");
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_TRUE(AttendQue([Command1] { return Command1->isEnabled(); }));
    bool parti = false;
    environnement.dialogues.pendantMessage = [&](const MessageVu& message) {
        if (message.icone != IconeMessage::Aucune || parti)
            return;
        parti = true;
        partEtRemplace();
    };

    Command1->click();
    LaisseTourner(600); // a refill the folder's watch may still ask for

    ASSERT_TRUE(parti);
    EXPECT_FALSE(Lignes(*Controle<QListWidget>(*fenetre, "List1")).isEmpty()); // the report stays
    if (GetParam().supprime) {
        EXPECT_EQ(File1->count(), 0);
        EXPECT_FALSE(Command3->isEnabled());
    } else {
        const QString ici = QDir::toNativeSeparators(deplace());
        EXPECT_EQ(Controle<ListeDossiers>(*fenetre, "Dir1")->dossier(), ici);
        EXPECT_EQ(Controle<QLineEdit>(*fenetre, "txtChemin")->text(), ici);
        QStringList attendus = QDir(deplace()).entryList({QStringLiteral("*.JPG")}, QDir::Files);
        EXPECT_EQ(Lignes(*File1), attendus);
        EXPECT_EQ(attendus.size(), 2);
        EXPECT_TRUE(Command3->isEnabled()); // the undo files are in the moved folder
    }
    // The folder now at the old path is another's: left alone, and not listed.
    EXPECT_FALSE(Lignes(*File1).contains(QStringLiteral("a.jpg")));
    EXPECT_EQ(QDir(environnement.dossierPhotos()).entryList(QDir::Files),
              QStringList{QStringLiteral("a.jpg")});
}

INSTANTIATE_TEST_SUITE_P(Cas, DossierPartiPendantLeRenommage,
                         ::testing::Values(CasDossierParti{"Deplace", false},
                                           CasDossierParti{"Supprime", true}),
                         [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
