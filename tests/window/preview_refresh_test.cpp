// SPDX-License-Identifier: GPL-3.0-or-later
// The preview and the count line follow the file list and the files: a click on the selected file,
// a filter change, a folder that changes on disk, and the shot-date messages while typing.

#include "common/exif_builder.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace kalvimbra::test {
namespace {

// Runs the real window on a temporary photo folder and compares its labels with the files after
// clicks, typing and changes on disk. Tests write their first photos, call demarre, then
// ouvreDossierPhotos, because the control pointers are null until the window exists. The window's
// exempleRafraichi signal feeds a counter, and attendRafraichissement waits on it. Some effects
// are checked with no wait at all, which requires them to happen within the call that causes them.
class SuiviDeLApercu : public ::testing::Test {
protected:
    void demarre() {
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        QObject::connect(fenetre.get(), &frmPrincipal::exempleRafraichi,
                         [this] { ++rafraichissements; });
        File1 = Controle<VueListeFichiers>(*fenetre, "File1");
        Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
        // Puts both the shot date and the old name in the example, so a.jpg shot on 29 November
        // 2003 gives "2003-11-29 a.JPG" and a stale date or a wrong file shows in the text.
        Combo1->setEditText(QStringLiteral("%DateCliche% %Nom%"));
    }
    void ouvreDossierPhotos() {
        ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                        ->definitDossier(environnement.dossierPhotos()));
        attendRafraichissement();
    }
    // Resets the counter first, so only a refresh that comes after this call ends the wait. Call
    // it right after the action, before the event loop has run.
    void attendRafraichissement() {
        rafraichissements = 0;
        ASSERT_TRUE(AttendQue([this] { return rafraichissements > 0; }));
    }
    // Overwrites a file of the same name, which is how tests change a photo on disk. The date is
    // written as given, even when it is not a real one.
    void ecritPhoto(const char* nom, const char* date) {
        ASSERT_TRUE(
            EcritFichier(QDir(environnement.dossierPhotos()).filePath(QString::fromUtf8(nom)),
                         JpegAvecDateNumerisation(date)));
    }
    // Sends a press and a release straight to the viewport, where the item view handles its mouse
    // events. sendEvent returns after they are handled, so labels can be checked at once. The
    // tests that click show the window first.
    void cliqueLigne(int ligne) {
        QWidget* vue = File1->viewport();
        const QPoint point = File1->rectangleDe(ligne).center();
        QMouseEvent appui(QEvent::MouseButtonPress, point, vue->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &appui);
        // On a release, the buttons still held no longer include the one let go, hence NoButton.
        QMouseEvent relache(QEvent::MouseButtonRelease, point, vue->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &relache);
    }
    QString texte(const char* nom) { return Controle<QLabel>(*fenetre, nom)->text(); }
    // A running total since the start of the test, so tests compare it with 1, 2, then 3. Other
    // messages are left out by matching a fragment of the text.
    int messagesDeDate() const {
        int nombre = 0;
        for (const MessageVu& message : environnement.dialogues.messages)
            nombre += message.texte.contains(QStringLiteral("convertir la date")) ? 1 : 0;
        return nombre;
    }

    EnvironnementFenetre environnement;
    // Declared after the environment, so the window is destroyed before it.
    std::unique_ptr<frmPrincipal> fenetre;
    // Belongs to the window, like Combo1, and is set by demarre.
    VueListeFichiers* File1 = nullptr;
    QComboBox* Combo1 = nullptr;
    int rafraichissements = 0;
};

// The second click falls on the row that is already current, so the selection does not change. The
// new date must still be read, and within the click, since nothing waits before the checks.
TEST_F(SuiviDeLApercu, UnClicSurLeFichierSelectionneRefaitSonApercu) {
    ecritPhoto("a.jpg", "2003:11:29 07:55:00");
    demarre();
    fenetre->show();
    ouvreDossierPhotos();
    cliqueLigne(0);
    ASSERT_EQ(texte("NomNouveau"), QStringLiteral("2003-11-29 a.JPG"));
    ecritPhoto("a.jpg", "2004:02:01 10:00:00"); // the file changed on disk
    cliqueLigne(0);
    EXPECT_EQ(texte("NomNouveau"), QStringLiteral("2004-02-01 a.JPG"));
    EXPECT_EQ(texte("Label4(0)"), QStringLiteral("2004-02-01 a.JPG"));
}

// A filter and what the window must show after it. A selection of -1 means no current row, and the
// old name is then a dash.
struct ChangementDeFiltre {
    const char* nom;
    const char* filtre;
    const char* comptage;
    const char* nomAncien; // the preview afterwards
    int selection;
};

class FiltreEtComptage : public SuiviDeLApercu,
                         public ::testing::WithParamInterface<ChangementDeFiltre> {};

// Starts from 26 files, with photo01.jpg previewed, and changes only the filter. The number is
// padded to two digits, so the names sort in numeric order and photo0* matches 01 to 09.
TEST_P(FiltreEtComptage, LeComptageSuitLaListeEtLApercuSonFichier) {
    for (int i = 1; i <= 25; ++i)
        environnement.ajoutePhoto(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    environnement.ajoutePhoto(QStringLiteral("vue.jpeg"));
    demarre();
    ouvreDossierPhotos();
    ASSERT_EQ(texte("Label1(1)"), QStringLiteral("26 fichiers correspondants."));
    ASSERT_EQ(texte("NomAncien"), QStringLiteral("photo01.jpg"));

    Controle<QLineEdit>(*fenetre, "Text1")->setText(QString::fromUtf8(GetParam().filtre));

    // The count, the old name and the current row are checked before any wait: they must change
    // together with the filter text.
    EXPECT_EQ(texte("Label1(1)"), QString::fromUtf8(GetParam().comptage));
    EXPECT_EQ(texte("NomAncien"), QString::fromUtf8(GetParam().nomAncien));
    EXPECT_EQ(File1->currentRow(), GetParam().selection);
    // The label is hidden only when the list is empty: with *.JPEG one file remains, so the dash
    // stays visible. isHidden is used because the window is never shown here, and isVisible would
    // be false in every case.
    EXPECT_EQ(Controle<QWidget>(*fenetre, "NomAncien")->isHidden(), File1->count() == 0);
    attendRafraichissement();
    // Checked again because the delayed refresh must not bring back the file that left the list.
    EXPECT_EQ(texte("NomAncien"), QString::fromUtf8(GetParam().nomAncien));
    if (GetParam().selection < 0) {
        EXPECT_EQ(texte("NomNouveau"), QStringLiteral("-"));
        EXPECT_TRUE(Controle<QLabel>(*fenetre, "Image1")->pixmap().isNull());
    }
}

// When the previewed file leaves the list, no other is chosen in its place: *.JPEG still lists
// vue.jpeg, yet the selection is -1. That case also shows that the filter ignores case. The three
// counts cover the singular, plural and empty wordings.
INSTANTIATE_TEST_SUITE_P(
    Cas, FiltreEtComptage,
    ::testing::Values(
        ChangementDeFiltre{"FichierApercuSorti", "*.JPEG", "1 fichier correspondant.", "-", -1},
        ChangementDeFiltre{"FichierApercuGarde", "photo0*.jpg", "9 fichiers correspondants.",
                           "photo01.jpg", 0},
        ChangementDeFiltre{"PlusAucunFichier", "*.gif",
                           "Pas de fichier correspondant dans le répertoire.", "-", -1}),
    [](const auto& info) { return std::string(info.param.nom); });

// A photo whose EXIF date cannot be understood: its message once when it is selected, not at
// every refresh of the example while a template is typed.
TEST_F(SuiviDeLApercu, LeMessageDeDateParaitUneFoisParSelection) {
    // Month 13 does not exist, so the date is present but cannot be converted.
    ecritPhoto("a.jpg", "2003:13:45 10:00:00");
    environnement.ajoutePhoto(QStringLiteral("b.jpg"));
    demarre();
    fenetre->show();
    ouvreDossierPhotos();
    EXPECT_EQ(messagesDeDate(), 1);

    Combo1->setFocus();
    for (const QChar lettre : QStringLiteral("abcd")) {
        // Waits after each letter, so the four letters give separate refreshes that could each
        // repeat the message.
        Tape(Combo1->lineEdit(), QString(lettre));
        attendRafraichissement();
    }
    EXPECT_TRUE(Combo1->currentText().endsWith(QStringLiteral("abcd")));
    EXPECT_EQ(messagesDeDate(), 1);

    // b.jpg adds no message of its own, so the total rises by one, for the return to a.jpg.
    cliqueLigne(1); // another file, then back: selected again
    cliqueLigne(0);
    EXPECT_EQ(messagesDeDate(), 2);
    Tape(Combo1->lineEdit(), QStringLiteral("x"));
    attendRafraichissement();
    EXPECT_EQ(messagesDeDate(), 2);

    // Still an impossible date, but in a rewritten file. No row is clicked: the refresh after the
    // next letter has to notice the change by itself.
    ecritPhoto("a.jpg", "2003:14:45 10:00:00"); // the file changes: its new message is shown
    Tape(Combo1->lineEdit(), QStringLiteral("e"));
    attendRafraichissement();
    EXPECT_EQ(messagesDeDate(), 3);
}

// The choice follows the file's name and not its row: c.jpg is on row 1 of two, then on row 2 once
// a.jpg is listed before it.
TEST_F(SuiviDeLApercu, LaListeSuitLeDossierEtGardeLeFichierChoisi) {
    environnement.ajoutePhoto(QStringLiteral("b.jpg"));
    environnement.ajoutePhoto(QStringLiteral("c.jpg"));
    demarre();
    ouvreDossierPhotos();
    File1->setCurrentRow(1);
    ASSERT_EQ(texte("NomAncien"), QStringLiteral("c.jpg"));

    environnement.ajoutePhoto(QStringLiteral("a.jpg")); // copied in, listed before
    environnement.ajoutePhoto(QStringLiteral("d.jpg"));
    // The two copies may be noticed in separate refills, so the wait is for the final count.
    ASSERT_TRUE(AttendQue([this] { return File1->count() == 4; }));
    EXPECT_EQ(texte("Label1(1)"), QStringLiteral("4 fichiers correspondants."));
    EXPECT_EQ(TexteDeLigne(*File1, File1->currentRow()), QStringLiteral("c.jpg"));
    attendRafraichissement();
    EXPECT_EQ(texte("NomNouveau"), QStringLiteral("2000-01-01 c.JPG"));

    ASSERT_TRUE(QFile::remove(environnement.dossierPhotos() + "/c.jpg")); // an undo, a deletion
    ASSERT_TRUE(AttendQue([this] { return File1->count() == 3; }));
    // The chosen file is gone, and no neighbour takes its place.
    EXPECT_EQ(File1->currentRow(), -1);
    EXPECT_EQ(texte("NomAncien"), QStringLiteral("-"));
    EXPECT_EQ(texte("Label1(1)"), QStringLiteral("3 fichiers correspondants."));
}

TEST_F(SuiviDeLApercu, F5RelitLaListe) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    demarre();
    fenetre->show();
    fenetre->activateWindow();
    // A key is routed by the active window and its focus, so the test waits for activation before
    // sending F5.
    ASSERT_TRUE(AttendQue([this] { return fenetre->isActiveWindow(); }));
    ouvreDossierPhotos();
    // F5 at once, before the folder's watch has had its turn.
    environnement.ajoutePhoto(QStringLiteral("b.jpg"));
    // The count is checked with no wait, so the key itself must reread the folder. The selection
    // stays on a.jpg.
    QTest::keyClick(File1, Qt::Key_F5);
    EXPECT_EQ(File1->count(), 2);
    EXPECT_EQ(texte("Label1(1)"), QStringLiteral("2 fichiers correspondants."));
    EXPECT_EQ(TexteDeLigne(*File1, File1->currentRow()), QStringLiteral("a.jpg"));
}

} // namespace
} // namespace kalvimbra::test
