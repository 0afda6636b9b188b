// SPDX-License-Identifier: GPL-3.0-or-later
// The rename button and the dry-run button, with the report in List1.

#include "common/exif_builder.h"
#include "window/folder_controls.h"
#include "window/message_boxes.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sys/stat.h>

namespace kalvimbra::test {
namespace {

// Clicks the window's rename and dry-run buttons, then compares the report, the file list, the
// recorded dialogues and the names on disk. The fixture opens a window on two photos and keeps
// pointers to controls found in it by name, good for as long as fenetre lives. Dialogues go
// through environnement.dialogues, which records questions and messages and takes its answers from
// a script, so a click returns with nobody there. The parameterised test at the end lets the
// window open its own message boxes: SurveillantDeBoites answers, watches and closes them from a
// timer while the click is still running, and the test reads its records afterwards.
class Renommage : public FenetreSurLesPhotos {
protected:
    void SetUp() override {
        // The names are given out of order on purpose, so that the a-then-b numbering expected
        // below comes from the sort. The macro stops SetUp if the helper failed, before the
        // controls are looked up in a window that may not exist.
        ASSERT_NO_FATAL_FAILURE(ouvreAvec({"b.jpg", "a.jpg"}));
        Command1 = Controle<QPushButton>(*fenetre, "Command1");
        Command2 = Controle<QPushButton>(*fenetre, "Command2");
        List1 = Controle<QListWidget>(*fenetre, "List1");
        File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    }
    QStringList lignes(const QListWidget* liste) { return Lignes(*liste); }
    QStringList lignes(const VueListeFichiers* liste) { return Lignes(*liste); }
    // Asks the disk and not File1, so a list refreshed without a real rename would not pass.
    bool existe(const char* nom) {
        return QFile::exists(QDir(environnement.dossierPhotos()).filePath(QString::fromUtf8(nom)));
    }

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QListWidget* List1 = nullptr;
    VueListeFichiers* File1 = nullptr;
};

TEST_F(Renommage, LeBoutonRenommeEtMetLeRapportDansLaListe) {
    ASSERT_TRUE(Command1->isEnabled());
    Command1->click();

    // The whole list of questions is compared, so a second question would fail too. No answer is
    // scripted here, and the rename is expected to go on as after a Yes.
    EXPECT_EQ(environnement.dialogues.questions,
              QStringList{QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ?")});
    // The report follows the sorted order: a.jpg takes number 1 although b.jpg was named first to
    // the helper.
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
    // The path is built in bytes: a lone \xe9 is not valid UTF-8, and a QString turned back into a
    // file name would not give that byte again.
    const QByteArray chemin = QFile::encodeName(environnement.dossierPhotos()) + "/c\xe9.jpg";
    FILE* brut = std::fopen(chemin.constData(), "wb");
    ASSERT_NE(brut, nullptr);
    std::fclose(brut);
    // Going to another folder and back opens the photo folder anew, so the file made behind the
    // window's back is listed before the count is checked.
    ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(QDir::tempPath()));
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Nom%_x"));
    ASSERT_EQ(File1->count(), 3);
    // A click on a disabled button does nothing in Qt, so without this wait the test could go on
    // with no rename done.
    ASSERT_TRUE(AttendQue([this] { return Command1->isEnabled(); }));

    Command1->click();

    EXPECT_TRUE(lignes(List1).contains(QStringLiteral("c\uFFFD.jpg -> c\uFFFD_x.JPG")))
        << lignes(List1).join(u'|').toStdString();
    EXPECT_TRUE(existe("a_x.JPG"));
    // Checked with stat on raw bytes, since existe() takes UTF-8 text and could not name this
    // file. A result of 0 means that the new name still holds the byte \xe9.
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
    // Must stop the test when it fails, as back() on an empty list is undefined.
    ASSERT_FALSE(environnement.dialogues.messages.empty());
    const MessageVu& dernier = environnement.dialogues.messages.back();
    EXPECT_EQ(dernier.icone, IconeMessage::Information);
    EXPECT_TRUE(dernier.texte.startsWith(QStringLiteral(
        "Deux fichiers permettant d'annuler le renommage ont été créés dans le répertoire des "
        "photos.")));
}

TEST_F(Renommage, LeRapportEtLesNouveauxNomsSontLaQuandLeMessageDeFinParait) {
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    bool vu = false;
    // Called for a message while the click is still running, so the checks inside see the window
    // as the user would at that moment. Messages with another icon are passed over, and vu proves
    // that the awaited one came: without it, a hook never called would let the test pass.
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
    // A line put there beforehand shows that a No leaves the old report alone; with an empty list,
    // a report cleared by mistake would go unseen.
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
    // Nothing is renamed, so no confirmation may be asked.
    EXPECT_TRUE(environnement.dialogues.questions.isEmpty());
    EXPECT_EQ(
        lignes(List1),
        (QStringList{QStringLiteral("a.jpg -> vue 1.JPG"), QStringLiteral("b.jpg -> vue 2.JPG"),
                     QStringLiteral("Aperçu : aucun fichier n'a été renommé.")}));
    EXPECT_TRUE(existe("a.jpg") && existe("b.jpg"));
    EXPECT_FALSE(existe("vue 1.JPG"));
    EXPECT_EQ(lignes(File1), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
}

TEST_F(Renommage, LeTriChoisiEstCeluiDuRenommage) {
    Controle<QComboBox>(*fenetre, "cboTriFichiers")->setCurrentIndex(1); // shot date: none here
    Command2->click();
    // Two photos and the closing line of the dry run make 3, also when neither photo has a date to
    // sort by.
    EXPECT_EQ(List1->count(), 3);
}

// A line wider than the list, after a short first line: the scroll bar reaches its end, and its
// tooltip holds it whole.
TEST_F(Renommage, UneLongueLigneDuRapportSeLitEntiere) {
    fenetre->show();
    // 26 characters six times make 156, or 160 with the extension: wide for the list, yet under
    // the 255 bytes that common Linux file systems allow for a name. It starts with v, so it sorts
    // after a.jpg and is row 1.
    const QString longue = QStringLiteral("vue du lac au petit matin ").repeated(6);
    ASSERT_TRUE(QFile::rename(QDir(environnement.dossierPhotos()).filePath("b.jpg"),
                              QDir(environnement.dossierPhotos()).filePath(longue + ".jpg")));
    ASSERT_TRUE(AttendQue([&] { // the list follows the folder
        return File1->count() == 2 && TexteDeLigne(*File1, 1).startsWith(longue);
    }));
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(2);
    Command2->click();
    ASSERT_EQ(List1->count(), 3);
    const QString ligne = List1->item(1)->text();
    ASSERT_TRUE(ligne.startsWith(longue)) << ligne.toStdString();
    EXPECT_EQ(List1->item(1)->toolTip(), ligne);
    QScrollBar* barre = List1->horizontalScrollBar();
    // A list view works out its scroll range some time after rows are added, so the maximum may
    // still be 0 just after the click.
    ASSERT_TRUE(AttendQue([barre] { return barre->maximum() > 0; }));
    // The furthest scroll plus the visible width is the width that can be reached. A text 900
    // pixels wide in a 300 pixel viewport needs a maximum of at least 600.
    EXPECT_GE(barre->maximum() + List1->viewport()->width(),
              List1->fontMetrics().horizontalAdvance(ligne));
}

// Watches the window's own message boxes: a question is answered Yes at once; any other box is
// left open for longer than a progress dialog's own show timer (4 s), then looked at and closed
// with Enter sent where the keyboard's focus is, as a user would.
class SurveillantDeBoites : public QObject {
public:
    // What was seen of one box that is not a question. The entry is added when the box is first
    // met and filled in when its waiting time is over; vu tells the two stages apart.
    struct Constat {
        QString message;
        QStringList autresFenetresVisibles; // besides the main window and the message
        bool messageAuPremierPlan = false;
        bool fermeParEntree = false;
        bool vu = false;
    };
    // In the order the boxes appeared. Clear it only when no box is open: regarde() takes the last
    // entry for the box it is following.
    std::vector<Constat> constats;

    SurveillantDeBoites() {
        QObject::connect(&minuterie_, &QTimer::timeout, this, [this] { regarde(); });
        // A modal box runs its own event loop inside the click that opened it, so this timer goes
        // on firing there and can close the box, which lets the click return.
        minuterie_.start(50);
    }

private:
    // One step per tick, every 50 ms. A question gets its Yes and leaves no record. Another box is
    // recorded on the first tick that sees it, left alone until 4500 ms have passed, then examined
    // and sent Enter; if a later tick still finds it open, it is closed by force.
    void regarde() {
        QMessageBox* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite && courante_ && courante_->isVisible())
            boite = courante_; // a box that another window stands over
        if (!boite || !boite->isVisible())
            return;
        if (boite->icon() == QMessageBox::Question) {
            boite->button(QMessageBox::Yes)->click();
            return;
        }
        if (boite != courante_) {
            courante_ = boite;
            ouverture_.start();
            Constat constat;
            constat.message = boite->text();
            constats.push_back(constat);
            return;
        }
        // Half a second more than the 4 s of the progress dialog's timer, so a dialog that would
        // come up over the message has had time to do so.
        if (ouverture_.elapsed() < 4500)
            return;
        Constat& constat = constats.back();
        if (constat.vu) {
            boite->done(0); // Enter did nothing: closed all the same, not to hang
            return;
        }
        // Read before Enter is sent, as a closed box is no longer the active modal widget.
        constat.messageAuPremierPlan = QApplication::activeModalWidget() == boite;
        constat.vu = true;
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            if (fenetre->isVisible() && fenetre != boite && !qobject_cast<frmPrincipal*>(fenetre))
                constat.autresFenetresVisibles.append(fenetre->metaObject()->className());
        // If another window has taken the focus, Enter goes there and the box stays open, which
        // fermeParEntree then reports as false. The box itself is the target only when nothing has
        // the focus.
        QWidget* cible = QApplication::focusWidget();
        QTest::keyClick(cible ? cible : boite, Qt::Key_Return);
        constat.fermeParEntree = !boite->isVisible();
    }

    QTimer minuterie_;
    // Becomes null when its box is deleted, so a later box made at the same address still counts
    // as a new one.
    QPointer<QMessageBox> courante_;
    QElapsedTimer ouverture_;
};

struct MessageLongtempsOuvert {
    const char* nom;
    bool fichierAnnulation;
    const char* dateDeB; // the EXIF date of the second photo
    const char* debutDuMessage;
    const char* ligneDeB; // its report line
};

class MessagesDuRenommage : public ::testing::TestWithParam<MessageLongtempsOuvert> {};

TEST_P(MessagesDuRenommage, RestentAuPremierPlanEtPrennentLeursTouches) {
    EnvironnementFenetre environnement;
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    ASSERT_TRUE(EcritFichier(environnement.dossierPhotos() + "/b.jpg",
                             JpegAvecDateNumerisation(GetParam().dateDeB)));
    OptionsFenetre options = environnement.options();
    // Set before the window is created, as the options are handed over at that point.
    options.dialogues = nullptr; // the window's own message boxes
    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    fenetre->show();
    // A name that shows the shot date: the run's date messages are for such names.
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("vue %Num% %DateCliche%"));
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(GetParam().fichierAnnulation);
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
    // Declared after the window, so it is destroyed first and its timer cannot fire during the
    // window's end.
    SurveillantDeBoites boites; // the preview's message left open
    // A watched box stays open for at least 4.5 s, so the wait has to be longer than that; 12 s
    // leaves room for two in a row.
    ASSERT_TRUE(AttendQue([Command1] { return Command1->isEnabled(); }, 12000));
    ASSERT_TRUE(AttendQue([] { return !QApplication::activeModalWidget(); }, 12000));
    // Drops what was seen before the click, so a message of the preview cannot be taken for one of
    // the run.
    boites.constats.clear();

    Command1->click();

    // The search begins once click() has returned, when the run's boxes are closed and their
    // records complete. Only the start of the message is compared.
    const auto constat = std::find_if(boites.constats.begin(), boites.constats.end(), [](auto& c) {
        return c.message.startsWith(QString::fromUtf8(GetParam().debutDuMessage));
    });
    ASSERT_NE(constat, boites.constats.end());
    EXPECT_TRUE(constat->messageAuPremierPlan);
    EXPECT_EQ(constat->autresFenetresVisibles, QStringList());
    EXPECT_TRUE(constat->fermeParEntree);
    auto* List1 = Controle<QListWidget>(*fenetre, "List1");
    ASSERT_EQ(List1->count(), 2);
    EXPECT_EQ(List1->item(1)->text(), QString::fromUtf8(GetParam().ligneDeB));
    // Catches a window left standing after the run, such as a progress dialog shown late.
    for (QWidget* autre : QApplication::topLevelWidgets())
        EXPECT_TRUE(autre == fenetre.get() || !autre->isVisible())
            << autre->metaObject()->className();
}

// The first case has a valid date, 2003:11:29, which gives 2003-11-29 in the new name, and asks
// for the undo files so that a closing message appears. The second has month 13, which is no date:
// the run shows a message about it and the name takes 2000-01-01. The last argument names each
// case after its nom field.
INSTANTIATE_TEST_SUITE_P(
    Cas, MessagesDuRenommage,
    ::testing::Values(MessageLongtempsOuvert{"MessageDeFin", true, "2003:11:29 07:55:00",
                                             "Deux fichiers permettant",
                                             "b.jpg -> vue 2 2003-11-29.JPG"},
                      MessageLongtempsOuvert{"DateDeClichePendantLeRenommage", false,
                                             "2003:13:45 10:00:00", "Kalvimbra n'a pas réussi",
                                             "b.jpg -> vue 2 2000-01-01.JPG"}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
