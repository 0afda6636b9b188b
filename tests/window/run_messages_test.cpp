// SPDX-License-Identifier: GPL-3.0-or-later
// The shot-date messages of a run in the window: once per file, "Ne plus afficher pendant ce
// renommage" and its count in the report, Esc asking whether to stop.

#include "common/exif_builder.h"
#include "window/folder_controls.h"
#include "window/run_messages.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kalvimbra::test {
namespace {

// Checks which shot-date messages of a run reach the user, which are counted and when the run is
// to stop. The first tests drive MessagesRenommage alone, with a function in place of the box that
// returns the user's reply; the next opens the real box and presses its keys from a timer. The
// DatesIllisibles tests then run the whole window on four photos with an unreadable date, where
// options.messageDate takes the place of the box and must be set before lance() creates the
// window.
TEST(MessagesDUnRenommage, UneFoisParFichierPuisComptesApresNePlusAfficher) {
    DialoguesScriptes dialogues;
    QStringList montres;
    MessagesRenommage messages(dialogues, [&montres](const QString& message) {
        montres.append(message);
        // The size is read after the append, so the box is ticked on the second message shown.
        return ReponseMessageDate{montres.size() == 2, false};
    });
    // Traced: a is shown and its repeat dropped; b is shown and ticks the box; c is counted, its
    // repeat is not; d is counted. That makes two shown and two not shown.
    for (const char* message : {"a", "a", "b", "c", "c", "d"})
        messages.affiche(QString::fromUtf8(message), IconeMessage::Aucune);
    // Not a date message: it goes to the ordinary dialogues, even after the tick and even when
    // repeated.
    messages.affiche(QStringLiteral("fin"), IconeMessage::Information);
    messages.affiche(QStringLiteral("fin"), IconeMessage::Information);
    EXPECT_EQ(montres, (QStringList{"a", "b"}));
    EXPECT_EQ(messages.nonAffiches(), 2);
    EXPECT_EQ(messages.ligneNonAffiches(),
              QStringLiteral("Messages de date non affichés : 2 fichiers."));
    ASSERT_EQ(dialogues.messages.size(), 2u); // the others always pass
    EXPECT_FALSE(messages.arretDemande());
}

TEST(MessagesDUnRenommage, EchapDemandeSIlFautArreter) {
    DialoguesScriptes dialogues;
    // Used in order: No at the first Esc, Yes at the second.
    dialogues.reponses = {false, true};
    int montres = 0;
    MessagesRenommage messages(dialogues, [&montres](const QString&) {
        ++montres;
        return ReponseMessageDate{false, true};
    });
    messages.affiche(QStringLiteral("a"), IconeMessage::Aucune);
    EXPECT_FALSE(messages.arretDemande()); // No: the run goes on
    messages.affiche(QStringLiteral("b"), IconeMessage::Aucune);
    EXPECT_TRUE(messages.arretDemande());
    EXPECT_EQ(dialogues.questions,
              (QStringList{"Arrêter le renommage ?", "Arrêter le renommage ?"}));
    messages.affiche(QStringLiteral("c"), IconeMessage::Aucune); // not shown once stopping
    EXPECT_EQ(montres, 2);
    // The message c that came after the stop is counted as not shown, and the line takes the
    // singular for 1.
    EXPECT_EQ(messages.ligneNonAffiches(),
              QStringLiteral("Messages de date non affichés : 1 fichier."));
}

TEST(MessagesDUnRenommage, LaBoiteOffreLaCaseEtSignaleEchap) {
    QString caseVue;
    // Queued before the box opens, because BoiteMessageDate does not return until the box is
    // closed; the timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&caseVue] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(boite, nullptr);
        ASSERT_NE(boite->checkBox(), nullptr);
        caseVue = boite->checkBox()->text();
        boite->checkBox()->setChecked(true);
        // Ticked first, then Esc: the reply must carry both, so leaving by Esc does not lose the
        // tick.
        QTest::keyClick(boite, Qt::Key_Escape);
    });
    const ReponseMessageDate reponse = BoiteMessageDate(QStringLiteral("Kalvimbra n'a pas..."));
    EXPECT_EQ(caseVue, QStringLiteral("Ne plus afficher pendant ce renommage"));
    EXPECT_TRUE(reponse.neplusAfficher);
    EXPECT_TRUE(reponse.echap);

    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    const ReponseMessageDate ok = BoiteMessageDate(QStringLiteral("Kalvimbra n'a pas..."));
    // The tick belongs to one box and is not remembered: this second box starts unticked.
    EXPECT_FALSE(ok.neplusAfficher);
    EXPECT_FALSE(ok.echap);
}

// A folder of photos whose dates cannot be read, sorted by shot date: each photo's message is met
// while sorting and again at its rename.
class DatesIllisibles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* nom : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            ASSERT_TRUE(EcritFichier(environnement.dossierPhotos() + "/" + nom,
                                     JpegAvecDateNumerisation("2003:13:45 10:00:00")));
    }
    // Creates the window from options as they stand, sets a template that shows the date so that
    // the date is needed at the rename, sorts by shot date so that it is needed before that too,
    // and clicks once the button is enabled. A true simulation presses the dry-run button.
    void lance(bool simulation) {
        fenetre = CreeFenetrePrincipale(options);
        ASSERT_NE(fenetre, nullptr);
        Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Num% %DateCliche%"));
        auto* tri = Controle<QComboBox>(*fenetre, "cboTriFichiers");
        tri->setCurrentIndex(1); // by shot date
        ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                        ->definitDossier(environnement.dossierPhotos()));
        auto* bouton = Controle<QPushButton>(*fenetre, simulation ? "Command2" : "Command1");
        ASSERT_TRUE(AttendQue([bouton] { return bouton->isEnabled(); }));
        // Messages received before the click are dropped, so the counts in the tests are those of
        // the run.
        montres.clear();
        bouton->click();
    }
    // 0 gives the last line, 1 the line before it.
    QString derniereLigne(int depuisLaFin = 0) {
        auto* List1 = Controle<QListWidget>(*fenetre, "List1");
        return List1->item(List1->count() - 1 - depuisLaFin)->text();
    }

    EnvironnementFenetre environnement;
    // Built from environnement, so it has to be declared after it.
    OptionsFenetre options = environnement.options();
    std::unique_ptr<frmPrincipal> fenetre;
    QStringList montres;
};

TEST_F(DatesIllisibles, ChaqueFichierALeSienUneFois) {
    options.messageDate = [this](const QString& message) {
        montres.append(message);
        return ReponseMessageDate{};
    };
    lance(false);
    EXPECT_EQ(montres.size(), 4);
    // Four messages, and four different ones: together they show that no photo was reported twice
    // and none left out.
    EXPECT_EQ(QSet<QString>(montres.begin(), montres.end()).size(), 4);
}

TEST_F(DatesIllisibles, NePlusAfficherLesCompteDansLaDerniereLigneDuRapport) {
    options.messageDate = [this](const QString& message) {
        montres.append(message);
        return ReponseMessageDate{true, false};
    };
    lance(false);
    EXPECT_EQ(montres.size(), 1);
    // The first of the four messages is shown and ticks the box; 4 - 1 leaves 3 to count.
    EXPECT_EQ(derniereLigne(), QStringLiteral("Messages de date non affichés : 3 fichiers."));
}

// The dry run shows no box: its messages are in its report, each once, before its last line.
TEST_F(DatesIllisibles, LApercuDonneSesMessagesDansLeRapport) {
    options.messageDate = [this](const QString& message) {
        montres.append(message);
        return ReponseMessageDate{};
    };
    lance(true);
    EXPECT_TRUE(montres.isEmpty());
    EXPECT_TRUE(derniereLigne(1).endsWith(QStringLiteral("d.jpg qui est '2003:13:45 10:00:00'.")));
    EXPECT_EQ(derniereLigne(), QStringLiteral("Aperçu : aucun fichier n'a été renommé."));
}

TEST_F(DatesIllisibles, EchapPuisOuiArreteLeRenommage) {
    options.messageDate = [this](const QString& message) {
        montres.append(message);
        // Esc comes on the third message shown, with earlier ones already answered normally.
        return ReponseMessageDate{false, montres.size() == 3};
    };
    environnement.dialogues.reponses = {true, true}; // the confirmation, then "Arrêter ?"
    lance(false);
    // Question 0 is the confirmation. value(1) gives an empty string if the second was never
    // asked, so the test fails cleanly instead of reading past the end.
    EXPECT_EQ(environnement.dialogues.questions.value(1), QStringLiteral("Arrêter le renommage ?"));
    EXPECT_TRUE(derniereLigne().startsWith(QStringLiteral("Renommage arrêté : ")))
        << derniereLigne().toStdString();
}

} // namespace
} // namespace kalvimbra::test
