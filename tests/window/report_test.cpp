// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the rename: lines selected and copied, the whole report copied or saved, and a
// report cleared when another folder is opened.

#include "window/folder_controls.h"
#include "window/report_list.h"
#include "window_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kalvimbra::test {
namespace {

// Fills the report by a dry run on three photos, then copies it, saves it and opens another folder
// over it. The tests compare the clipboard, the saved file and the recorded messages with the same
// text, tout. The file dialog is replaced through demandeFichier, so a test sets that function
// before it saves.
class Rapport : public FenetreSurLesPhotos {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ouvreAvec({"b.jpg", "a.jpg", "été.jpg"}));
        List1 = Controle<ListeRapport>(*fenetre, "List1");
        auto* Command2 = Controle<QPushButton>(*fenetre, "Command2");
        ASSERT_TRUE(AttendQue([Command2] { return Command2->isEnabled(); }));
        Command2->click(); // the dry run's report
        // Three photos and the closing line.
        ASSERT_EQ(List1->count(), 4);
    }
    // Finds an entry by its exact visible text, so a reworded menu fails here with the text that
    // was looked for.
    QAction* action(QMenu& menu, const char* texte) {
        for (QAction* element : menu.actions())
            if (element->text() == QString::fromUtf8(texte))
                return element;
        ADD_FAILURE() << texte;
        return nullptr;
    }

    ListeRapport* List1 = nullptr;
    // The last line ends with a line feed too, and the clipboard and the file are both held to
    // that.
    const QString tout = QStringLiteral("a.jpg -> vue 1.JPG\nb.jpg -> vue 2.JPG\n"
                                        "été.jpg -> vue 3.JPG\n"
                                        "Aperçu : aucun fichier n'a été renommé.\n");
};

TEST_F(Rapport, CtrlCCopieLesLignesChoisiesDansLOrdreDuRapport) {
    QApplication::clipboard()->clear();
    List1->setFocus();
    // Selected from the bottom up, so that a copy in the order of selection would put été.jpg
    // first and fail.
    List1->item(2)->setSelected(true);
    List1->item(0)->setSelected(true);
    QTest::keyClick(List1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("a.jpg -> vue 1.JPG\nété.jpg -> vue 3.JPG\n"));
}

TEST_F(Rapport, LeMenuCopieToutEtEnregistreEnUtf8) {
    // Built without a parent, so the test has to delete the menu itself.
    std::unique_ptr<QMenu> menu(List1->construitMenu(nullptr));
    EXPECT_FALSE(action(*menu, "Copier")->isEnabled()); // nothing selected
    action(*menu, "Copier tout")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), tout);

    const QString chemin = environnement.chemin(QStringLiteral("rapport.txt"));
    List1->demandeFichier = [&chemin] { return chemin; };
    action(*menu, "Enregistrer sous…")->trigger();
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // Compared as bytes: plain UTF-8 with bare line feeds and no byte order mark.
    EXPECT_EQ(fichier.readAll(), tout.toUtf8());
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

TEST_F(Rapport, UnEnregistrementImpossibleLeDitEtUnAbandonNeFaitRien) {
    // An empty path stands for a dialog the user cancelled: no file and no message.
    List1->demandeFichier = [] { return QString(); };
    List1->enregistreSous();
    EXPECT_TRUE(environnement.dialogues.messages.empty());
    // The folder "absent" is never created, so the file cannot be opened for writing.
    const QString chemin = environnement.chemin(QStringLiteral("absent/rapport.txt"));
    List1->demandeFichier = [&chemin] { return chemin; };
    List1->enregistreSous();
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    EXPECT_TRUE(environnement.dialogues.messages[0].texte.startsWith(
        QStringLiteral("Le rapport n'a pas pu être enregistré dans ")));
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Avertissement);
}

TEST_F(Rapport, UnAutreDossierOuvertEfface) {
    auto* Dir1 = Controle<ListeDossiers>(*fenetre, "Dir1");
    // The same folder read again keeps its report; another folder does not.
    QTest::keyClick(fenetre.get(), Qt::Key_F5);
    EXPECT_EQ(List1->count(), 4);
    ASSERT_TRUE(Dir1->definitDossier(environnement.chemin({})));
    EXPECT_EQ(List1->count(), 0);
}

} // namespace
} // namespace kalvimbra::test
