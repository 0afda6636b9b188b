// SPDX-License-Identifier: GPL-3.0-or-later
// "Annuler le dernier renommage": the folder's last run undone from the window.

#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kalvimbra::test {
namespace {

// Drives the window's rename and undo buttons over a temporary photo folder and checks the outcome
// on disk, in the report list and in the recorded dialogs. SetUp opens the window on two photos
// and waits until Command1 can be clicked. The tests that rename first tick CreeFichierAnnul, so
// that the run leaves the undo files Command3 depends on, then click and look at the result at
// once. The scripted dialogs keep recording from one click to the next, so a test clears them
// before the step it wants to examine.
class BoutonAnnuler : public FenetreSurLesPhotos {
protected:
    void SetUp() override {
        // An ASSERT inside ouvreAvec leaves only that helper; this wrapper makes its failure stop
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(ouvreAvec({"IMG_0002.jpg", "IMG_0001.jpg"}));
        Command1 = Controle<QPushButton>(*fenetre, "Command1");
        Command3 = Controle<QPushButton>(*fenetre, "Command3");
        // QPushButton::click() does nothing on a disabled button, so a test that started too early
        // would rename nothing.
        ASSERT_TRUE(AttendQue([this] { return Command1->isEnabled(); }));
    }
    // Reads the disk, not the window, sorted by name so that exact comparisons don't depend on
    // directory order.
    QStringList fichiers() {
        return QDir(environnement.dossierPhotos()).entryList(QDir::Files, QDir::Name);
    }
    QStringList rapport() { return Lignes(*Controle<QListWidget>(*fenetre, "List1")); }

    // Both buttons belong to the window: the pointers are valid only as long as fenetre lives.
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
};

TEST_F(BoutonAnnuler, RendLeursNomsAuxFichiersDuDernierRenommage) {
    EXPECT_FALSE(Command3->isEnabled()); // no undo script in the folder
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    Command1->click();
    ASSERT_TRUE(fichiers().contains(QStringLiteral("vue 1.JPG")));
    ASSERT_TRUE(Command3->isEnabled());

    // The rename has used the same recorders; emptied here, they hold only what the undo asks and
    // says.
    environnement.dialogues.messages.clear();
    environnement.dialogues.questions.clear();
    Command3->click();
    EXPECT_EQ(environnement.dialogues.questions,
              QStringList{QStringLiteral("Rendre aux fichiers de ce dossier les noms qu'ils "
                                         "avaient avant le dernier renommage ?")});
    // The exact list also shows that no visible undo file is left beside the photos.
    EXPECT_EQ(fichiers(), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg"}));
    // The undo goes backwards: IMG_0001 became vue 1 and IMG_0002 became vue 2, and vue 2 is
    // restored first.
    EXPECT_EQ(rapport(), (QStringList{"vue 2.JPG -> IMG_0002.jpg", "vue 1.JPG -> IMG_0001.jpg",
                                      "Les fichiers ont repris leur nom."}));
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    EXPECT_EQ(environnement.dialogues.messages[0].texte,
              QStringLiteral("Le dernier renommage a été annulé : chaque fichier a repris son "
                             "nom."));
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Information);
    EXPECT_FALSE(Command3->isEnabled()); // the undo files are gone
    // The file list must show the restored name too, not just the disk.
    EXPECT_EQ(TexteDeLigne(*Controle<VueListeFichiers>(*fenetre, "File1"), 0),
              QStringLiteral("IMG_0001.jpg"));
}

TEST_F(BoutonAnnuler, UnNonNeChangeRienEtUnNomPrisLeDitDansLeRapport) {
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    Command1->click();
    // Set after the rename so that the undo question gets this No; the second click finds the
    // queue empty and is answered Yes.
    environnement.dialogues.reponses = {false};
    Command3->click();
    EXPECT_TRUE(fichiers().contains(QStringLiteral("vue 1.JPG")));

    environnement.ajoutePhoto(QStringLiteral("IMG_0001.jpg")); // the old name taken meanwhile
    environnement.dialogues.messages.clear();
    Command3->click();
    EXPECT_TRUE(rapport().contains(
        QStringLiteral("Le nom IMG_0001.jpg est déjà pris : le fichier vue 1.JPG garde son nom.")));
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Avertissement);
    EXPECT_TRUE(Command3->isEnabled()); // the script is kept for another try
}

TEST_F(BoutonAnnuler, UnScriptQueLeProgrammeNAPasEcritNeLActivePas) {
    QFile script(environnement.dossierPhotos() + QStringLiteral("/Annuler renommage.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nmv a b\n");
    script.close();
    // The button was already disabled, so the folder has to be read again, with the script in it,
    // for the check to mean anything.
    QTest::keyClick(fenetre.get(), Qt::Key_F5);
    EXPECT_FALSE(Command3->isEnabled());
}

// Replacing the undo files of an earlier run takes its way back away: the question says so.
TEST_F(BoutonAnnuler, LaQuestionDitQueLeRenommagePrecedentNePourraPlusEtreAnnule) {
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    Command1->click();
    environnement.dialogues.questions.clear();
    // Another template gives the second run new names to write, such as photo 1 in place of vue 1.
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("photo %Num%"));
    ASSERT_TRUE(AttendQue([this] { return Command1->isEnabled(); }));
    Command1->click();
    // The second run asks two questions, both answered Yes by default; the one about overwriting
    // comes second.
    ASSERT_EQ(environnement.dialogues.questions.size(), 2);
    EXPECT_EQ(environnement.dialogues.questions[1].split(QStringLiteral("\r\n")),
              (QStringList{"Le fichier permettant d'annuler le renommage existe déjà.",
                           "Si vous l'écrasez, le renommage précédent ne pourra plus être annulé.",
                           "Souhaitez-vous l'écraser ?"}));
}

} // namespace
} // namespace kalvimbra::test
