// The rename button and the dry-run button, with the report in List1.

#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <sys/stat.h>

namespace kalvimbra::test {
namespace {

class Renommage : public ::testing::Test {
protected:
    void SetUp() override {
        environnement.ajoutePhoto(QStringLiteral("b.jpg"));
        environnement.ajoutePhoto(QStringLiteral("a.jpg"));
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("vue %Num%"));
        ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                        ->definitDossier(environnement.dossierPhotos()));
        Command1 = Controle<QPushButton>(*fenetre, "Command1");
        Command2 = Controle<QPushButton>(*fenetre, "Command2");
        List1 = Controle<QListWidget>(*fenetre, "List1");
        File1 = Controle<QListWidget>(*fenetre, "File1");
    }
    QStringList lignes(const QListWidget* liste) {
        QStringList textes;
        for (int i = 0; i < liste->count(); ++i)
            textes.append(liste->item(i)->text());
        return textes;
    }
    bool existe(const char* nom) {
        return QFile::exists(QDir(environnement.dossierPhotos()).filePath(QString::fromUtf8(nom)));
    }

    EnvironnementFenetre environnement;
    std::unique_ptr<frmPrincipal> fenetre;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* File1 = nullptr;
};

TEST_F(Renommage, LeBoutonRenommeEtMetLeRapportDansLaListe) {
    ASSERT_TRUE(Command1->isEnabled());
    Command1->click();

    EXPECT_EQ(environnement.dialogues.questions,
              QStringList{QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ?")});
    EXPECT_EQ(lignes(List1), (QStringList{QStringLiteral("a.jpg -> vue 1.JPG"),
                                          QStringLiteral("b.jpg -> vue 2.JPG")}));
    EXPECT_FALSE(List1->isHidden());
    EXPECT_TRUE(existe("vue 1.JPG") && existe("vue 2.JPG"));
    EXPECT_FALSE(existe("a.jpg") || existe("b.jpg"));
    EXPECT_EQ(lignes(File1),
              (QStringList{QStringLiteral("vue 1.JPG"), QStringLiteral("vue 2.JPG")}));
}

// A name that is not valid UTF-8 keeps its byte on disk and shows U+FFFD in the report.
TEST_F(Renommage, UnNomHorsUtf8GardeSonOctetEtSAfficheAvecUnRemplacant) {
    const QByteArray chemin = QFile::encodeName(environnement.dossierPhotos()) + "/c\xe9.jpg";
    FILE* brut = std::fopen(chemin.constData(), "wb");
    ASSERT_NE(brut, nullptr);
    std::fclose(brut);
    ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(QDir::tempPath()));
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Nom%_x"));
    ASSERT_EQ(File1->count(), 3);
    ASSERT_TRUE(AttendQue([this] { return Command1->isEnabled(); }));

    Command1->click();

    EXPECT_TRUE(lignes(List1).contains(QStringLiteral("c\uFFFD.jpg -> c\uFFFD_x.JPG")))
        << lignes(List1).join(u'|').toStdString();
    EXPECT_TRUE(existe("a_x.JPG"));
    struct stat etat {};
    EXPECT_EQ(
        ::stat((QFile::encodeName(environnement.dossierPhotos()) + "/c\xe9_x.JPG").constData(),
               &etat),
        0);
}

TEST_F(Renommage, AvecLOptionDAnnulationLeFichierEstNommeALaFin) {
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    Command1->click();
    EXPECT_TRUE(existe("Annuler renommage.bat"));
    ASSERT_FALSE(environnement.dialogues.messages.empty());
    const MessageVu& dernier = environnement.dialogues.messages.back();
    EXPECT_EQ(dernier.icone, IconeMessage::Information);
    EXPECT_TRUE(dernier.texte.startsWith(QStringLiteral(
        "Un fichier permettant d'annuler le renommage a été créé dans le répertoire des photos.")));
}

TEST_F(Renommage, LeRapportEtLesNouveauxNomsSontLaQuandLeMessageDeFinParait) {
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    bool vu = false;
    environnement.dialogues.pendantMessage = [&](const MessageVu& message) {
        if (message.icone != IconeMessage::Information)
            return;
        vu = true;
        EXPECT_FALSE(List1->isHidden());
        EXPECT_EQ(lignes(List1), (QStringList{QStringLiteral("a.jpg -> vue 1.JPG"),
                                              QStringLiteral("b.jpg -> vue 2.JPG")}));
        EXPECT_EQ(lignes(File1),
                  (QStringList{QStringLiteral("vue 1.JPG"), QStringLiteral("vue 2.JPG")}));
    };
    Command1->click();
    EXPECT_TRUE(vu);
}

TEST_F(Renommage, NonALaQuestionNeToucheNiAuxFichiersNiAuRapport) {
    List1->addItem(QStringLiteral("ancien rapport"));
    environnement.dialogues.reponses = {false};
    Command1->click();
    EXPECT_EQ(lignes(List1), QStringList{QStringLiteral("ancien rapport")});
    EXPECT_FALSE(List1->isHidden());
    EXPECT_TRUE(existe("a.jpg") && existe("b.jpg"));
}

TEST_F(Renommage, LApercuRemplitLeRapportSansRienRenommer) {
    ASSERT_TRUE(Command2->isEnabled());
    Command2->click();
    EXPECT_TRUE(environnement.dialogues.questions.isEmpty());
    EXPECT_EQ(lignes(List1), (QStringList{QStringLiteral("a.jpg -> vue 1.JPG"),
                                          QStringLiteral("b.jpg -> vue 2.JPG")}));
    EXPECT_TRUE(existe("a.jpg") && existe("b.jpg"));
    EXPECT_FALSE(existe("vue 1.JPG"));
    EXPECT_EQ(lignes(File1), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
}

TEST_F(Renommage, LeTriChoisiEstCeluiDuRenommage) {
    Controle<QComboBox>(*fenetre, "cboTriFichiers")->setCurrentIndex(1); // shot date: none here
    Command2->click();
    EXPECT_EQ(List1->count(), 2);
}

} // namespace
} // namespace kalvimbra::test
