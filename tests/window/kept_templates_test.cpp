// SPDX-License-Identifier: GPL-3.0-or-later
// The templates used for a rename, first in the template box's list, kept in Kalvimbra.conf and
// removed with Suppr; Modeles.dat is only ever read.

#include "window/folder_controls.h"
#include "window/saved_settings.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace kalvimbra::test {
namespace {

class ModelesRetenus : public ::testing::Test {
protected:
    void demarre() {
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
    }
    void renommeAvec(const QString& modele) {
        ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                        ->definitDossier(environnement.dossierPhotos(), true));
        Combo1->setEditText(modele);
        auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
        // click() does nothing on a disabled button: without this wait the rename might not run
        // and the list would stay as it was.
        ASSERT_TRUE(AttendQue([Command1] { return Command1->isEnabled(); }));
        Command1->click();
    }
    QStringList liste() {
        QStringList textes;
        for (int i = 0; i < Combo1->count(); ++i)
            textes.append(Combo1->itemText(i));
        return textes;
    }
    QByteArray octetsModeles() {
        QFile fichier(environnement.cheminModeles());
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

    EnvironnementFenetre environnement;
    // Declared after environnement, so the window is destroyed before the environment it was
    // opened on.
    std::unique_ptr<frmPrincipal> fenetre;
    QComboBox* Combo1 = nullptr;
};

TEST_F(ModelesRetenus, UnModeleRenommeVientEnTeteEtRevientAuDemarrageSuivant) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    // Taken before the first window exists, so that a write at start-up, during a rename or on
    // closing would show in the comparison after close().
    const QByteArray modeles = octetsModeles();
    demarre();
    EXPECT_EQ(liste(), ModelesDeTest()); // nothing kept yet: the list of Modeles.dat alone
    renommeAvec(QStringLiteral("vue %Num%"));
    renommeAvec(QStringLiteral("%Nom% bis"));
    renommeAvec(QStringLiteral("vue %Num%")); // used again: first again, once
    // The kept part goes [vue], [bis, vue], [vue, bis]; one entry with an empty text then stands
    // between it and the templates of Modeles.dat.
    const QStringList attendue =
        QStringList{QStringLiteral("vue %Num%"), QStringLiteral("%Nom% bis"), QString()} +
        ModelesDeTest();
    EXPECT_EQ(liste(), attendue);
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("vue %Num%")); // the box keeps its text
    fenetre->close();
    EXPECT_EQ(octetsModeles(), modeles);

    demarre();
    EXPECT_EQ(liste(), attendue);
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("vue %Num%")); // from Kalvimbra.ini
}

TEST_F(ModelesRetenus, UnApercuOuUnRenommageRefuseNeRetientRien) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    demarre();
    ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                    ->definitDossier(environnement.dossierPhotos(), true));
    Combo1->setEditText(QStringLiteral("vue %Num%"));
    auto* Command2 = Controle<QPushButton>(*fenetre, "Command2");
    ASSERT_TRUE(AttendQue([Command2] { return Command2->isEnabled(); }));
    Command2->click();
    environnement.dialogues.reponses = {false}; // "Êtes-vous sûr(e)...": No
    Controle<QPushButton>(*fenetre, "Command1")->click();
    EXPECT_EQ(liste(), ModelesDeTest());
}

TEST_F(ModelesRetenus, VingtAuPlusEtSupprRetireCeuxDeLUtilisateurSeulement) {
    {
        // The block ends before demarre() because the destructor of QSettings writes its pending
        // changes, and the window has to find them on disk.
        QSettings conf(environnement.dossierDonnees() + QStringLiteral("/Kalvimbra.conf"),
                       QSettings::IniFormat);
        conf.beginWriteArray(QStringLiteral("modeles"));
        for (int i = 0; i < 25; ++i) {
            conf.setArrayIndex(i);
            conf.setValue(QStringLiteral("modele"), QStringLiteral("m%1 %Num%").arg(i));
        }
        conf.endArray();
    }
    demarre();
    // Of the 25 templates written, m0 to m24, the first 20 are listed, so m19 sits at index 19;
    // the empty entry and the three of Modeles.dat make 24.
    ASSERT_EQ(Combo1->count(), 20 + 1 + 3);
    EXPECT_EQ(Combo1->itemText(19), QStringLiteral("m19 %Num%"));

    Combo1->showPopup();
    QAbstractItemView* vue = Combo1->view();
    vue->setCurrentIndex(Combo1->model()->index(1, 0));
    QTest::keyClick(vue, Qt::Key_Delete);
    EXPECT_EQ(Combo1->count(), 19 + 1 + 3);
    EXPECT_EQ(Combo1->itemText(1), QStringLiteral("m2 %Num%"));
    vue->setCurrentIndex(Combo1->model()->index(Combo1->count() - 1, 0)); // Modeles.dat's
    QTest::keyClick(vue, Qt::Key_Delete);
    EXPECT_EQ(Combo1->count(), 19 + 1 + 3);
    Combo1->hidePopup();
    fenetre->close();

    QSettings conf(environnement.dossierDonnees() + QStringLiteral("/Kalvimbra.conf"),
                   QSettings::IniFormat);
    // 25 on disk at the start, 20 taken up, m1 deleted: the stored array shrinks to 19.
    EXPECT_EQ(conf.beginReadArray(QStringLiteral("modeles")), 19);
}

TEST(ListeRecente, MetEnTeteUneFoisEtCoupeAuMaximum) {
    QStringList liste{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    AjouteEnTete(liste, QStringLiteral("a"), 3);
    EXPECT_EQ(liste, (QStringList{"a", "b", "c"}));
    // d in front makes four entries, one over the maximum of 3, so c drops off the end.
    AjouteEnTete(liste, QStringLiteral("d"), 3);
    EXPECT_EQ(liste, (QStringList{"d", "a", "b"}));
}

} // namespace
} // namespace kalvimbra::test
