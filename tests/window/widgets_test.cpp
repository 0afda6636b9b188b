// SPDX-License-Identifier: GPL-3.0-or-later
// The window's parts: message boxes, preview decoding, drive list, progress, the link, and a
// picture of each tab for people to look at.

#include "window/folder_controls.h"
#include "window/message_boxes.h"
#include "window/preview_image.h"
#include "window/progress_dialog.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra::test {
namespace {

// Checks the window's smaller parts mostly on their own, without a main window: message boxes are
// built but never run, previews are decoded from files made in temporary folders, and the folder
// tree and progress dialog are driven by signals and keys. The link and the tab pictures need the
// whole window, which EnvironnementFenetre supplies with recording dialogs and a recording
// launcher, so no browser opens. Tables of cases feed the parameterized tests, each case bringing
// its input, its expected result and the name it is reported under.
struct Boite {
    const char* nom;
    IconeMessage icone;
    QMessageBox::Icon attendue;
    QMessageBox::StandardButtons boutons;
};

class BoitesDeMessage : public ::testing::TestWithParam<Boite> {};

TEST_P(BoitesDeMessage, PortentLeTitreLIconeEtLesBoutonsDuGenre) {
    auto boite =
        ConstruitBoiteMessage(nullptr, QStringLiteral("Ligne 1\r\nLigne 2"), GetParam().icone);
    EXPECT_EQ(boite->windowTitle(), QStringLiteral("Kalvimbra"));
    EXPECT_EQ(boite->icon(), GetParam().attendue);
    EXPECT_EQ(boite->standardButtons(), GetParam().boutons);
    // The program's texts use \r\n; the box must hold plain \n.
    EXPECT_EQ(boite->text(), QStringLiteral("Ligne 1\nLigne 2"));
}

// The last argument turns nom into the test's name, so it must be unique here and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Genres, BoitesDeMessage,
    ::testing::Values(
        Boite{"Question", IconeMessage::Question, QMessageBox::Question,
              QMessageBox::Yes | QMessageBox::No},
        Boite{"Information", IconeMessage::Information, QMessageBox::Information, QMessageBox::Ok},
        Boite{"Avertissement", IconeMessage::Avertissement, QMessageBox::Warning, QMessageBox::Ok},
        Boite{"Erreur", IconeMessage::Erreur, QMessageBox::Critical, QMessageBox::Ok},
        Boite{"DateDeCliche", IconeMessage::Aucune, QMessageBox::NoIcon, QMessageBox::Ok}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(BoitesDeMessage, LesQuestionsSontEnFrancais) {
    auto boite = ConstruitBoiteMessage(nullptr, QStringLiteral("?"), IconeMessage::Question);
    // The & marks the shortcut letter, so the French labels answer to O and N.
    EXPECT_EQ(boite->button(QMessageBox::Yes)->text(), QStringLiteral("&Oui"));
    EXPECT_EQ(boite->button(QMessageBox::No)->text(), QStringLiteral("&Non"));
}

struct Ajustement {
    const char* nom;
    // The picture's size, the frame it has to fit in, and the size it should be shown at.
    QSize image, cadre, attendue;
};

class TaillesAjustees : public ::testing::TestWithParam<Ajustement> {};

TEST_P(TaillesAjustees, RemplissentLeCadreSansDeformer) {
    EXPECT_EQ(TailleAjustee(GetParam().image, GetParam().cadre), GetParam().attendue);
}

// The tighter side decides and fractions are dropped: 6000x4000 in 199x135 takes the full width,
// and 199 * 4000 / 6000 = 132.67 gives 132. A small picture is enlarged, 20x10 becoming 200x100.
// For 10000x1 the height would come to 0, so it is held at 1.
INSTANTIATE_TEST_SUITE_P(
    Cas, TaillesAjustees,
    ::testing::Values(Ajustement{"Paysage", {6000, 4000}, {199, 135}, {199, 132}},
                      Ajustement{"Portrait", {4000, 6000}, {199, 135}, {90, 135}},
                      Ajustement{"PetiteImageAgrandie", {20, 10}, {200, 200}, {200, 100}},
                      Ajustement{"TresEtroite", {10000, 1}, {199, 135}, {199, 1}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ImageApercu, UnGrandJpegEstDecodeALaTailleDuCadre) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("grand.jpg"));
    QImage grande(3000, 2000, QImage::Format_RGB32);
    grande.fill(Qt::darkGreen);
    ASSERT_TRUE(grande.save(chemin, "JPG"));
    // 199 * 2000 / 3000 = 132.67, so the height is 132, as TailleAjustee rounds it.
    const QImage image = ChargeImageApercu(chemin, {199, 135});
    EXPECT_EQ(image.size(), QSize(199, 132));
}

TEST(ImageApercu, LOrientationExifEstAppliquee) {
    // This writer is only asked what the JPEG plugin supports; it writes nothing.
    QImageWriter essai(QStringLiteral("/dev/null"), "jpeg");
    if (!essai.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "the JPEG writer cannot store an orientation";
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("tournee.jpg"));
    QImage image(300, 100, QImage::Format_RGB32); // stored landscape, shown portrait
    image.fill(Qt::red);
    QImageWriter ecrivain(chemin, "jpeg");
    // The pixels stay 300x100 and only the orientation is stored with them, so the reader has to
    // do the turning.
    ecrivain.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(ecrivain.write(image));
    const QImage apercu = ChargeImageApercu(chemin, {135, 135});
    // Shown upright the picture is 100x300, and 135 * 100 / 300 = 45. With the orientation ignored
    // the result would be 135x45.
    EXPECT_EQ(apercu.size(), QSize(45, 135));
}

TEST(ImageApercu, UnFichierIndechiffrableDonneUneImageNulle) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("faux.jpg"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("\xff\xd8 tronque");
    // Closed first, so that the bytes are on disk when the preview reads the file.
    fichier.close();
    EXPECT_TRUE(ChargeImageApercu(chemin, {199, 135}).isNull());
    // A missing file gives the same null image as a damaged one.
    EXPECT_TRUE(
        ChargeImageApercu(dossier.filePath(QStringLiteral("absent.jpg")), {199, 135}).isNull());
}

// A pipe put in the place of a listed photo (a writer may never come) or a link to a device: the
// preview shows nothing, without waiting and without reading.
TEST(ImageApercu, UnTubeOuUnPeripheriqueNeSontPasOuverts) {
    QTemporaryDir dossier;
    const QString tube = dossier.filePath(QStringLiteral("tube.jpg"));
    const QString zero = dossier.filePath(QStringLiteral("zero.jpg"));
    // Opening a pipe for reading normally blocks until a writer comes, so a preview that opened it
    // would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    // Both names end in .jpg, so the extension can't give them away; for the link, it is the
    // target's kind that counts.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    EXPECT_TRUE(ChargeApercu(tube, {199, 135}).image.isNull());
    EXPECT_TRUE(ChargeApercu(zero, {199, 135}).image.isNull());
}

TEST(ListeDesLecteurs, ContientLaRacineDuSysteme) {
    const QStringList lecteurs = LecteursMontes();
    // Compared in native form, the form in which the drives are listed.
    EXPECT_TRUE(lecteurs.contains(QDir::toNativeSeparators(QDir::rootPath())));
    for (const QString& lecteur : lecteurs)
        EXPECT_FALSE(lecteur.startsWith(QStringLiteral("/proc"))) << lecteur.toStdString();
}

TEST(ListeDesDossiers, MontreLesParentsPuisLesSousDossiers) {
    QTemporaryDir racine;
    // 2004 is made before 2003 and .cache is hidden: the checks below show that the tree sorts by
    // name and leaves hidden folders out.
    QDir(racine.path()).mkpath(QStringLiteral("photos/2004"));
    QDir(racine.path()).mkpath(QStringLiteral("photos/2003"));
    QDir(racine.path()).mkpath(QStringLiteral("photos/.cache"));
    ListeDossiers liste;
    int changements = 0;
    QObject::connect(&liste, &ListeDossiers::dossierChange, [&] { ++changements; });
    // Setting the first folder counts as change number one.
    ASSERT_TRUE(liste.definitDossier(racine.filePath(QStringLiteral("photos"))));
    QTreeWidgetItem* courant = liste.currentItem();
    ASSERT_NE(courant, nullptr);
    EXPECT_EQ(courant->text(0), QStringLiteral("photos"));
    ASSERT_EQ(courant->childCount(), 2);
    EXPECT_EQ(courant->child(0)->text(0), QStringLiteral("2003"));
    EXPECT_EQ(courant->child(1)->text(0), QStringLiteral("2004"));
    // Emitting the tree's own signal stands in for the user's action, and the list must react by
    // moving to that folder.
    emit liste.itemActivated(courant->child(1), 0); // a double click or Enter
    EXPECT_EQ(liste.dossier(),
              QDir::toNativeSeparators(racine.filePath(QStringLiteral("photos/2004"))));
    EXPECT_EQ(changements, 2);
    // A folder that doesn't exist is refused, and the count checked below shows that no change is
    // announced.
    EXPECT_FALSE(liste.definitDossier(racine.filePath(QStringLiteral("absent"))));
    EXPECT_TRUE(liste.definitDossier(liste.dossier())); // the same folder: no change
    EXPECT_EQ(changements, 2);
    // The current item is asked for again, since courant was taken before the move to 2004.
    emit liste.itemActivated(liste.currentItem(), 0); // but opening it again is a change
    EXPECT_EQ(changements, 3);
}

TEST(Progression, LeBoutonArreterDemandeLArret) {
    ProgressionFenetre progression(nullptr);
    EXPECT_EQ(progression.boite(), nullptr); // no dialog while the run still asks its questions
    // The first progress report is what creates the dialog.
    progression.avance(1, 10);
    ASSERT_NE(progression.boite(), nullptr);
    EXPECT_FALSE(progression.arretDemande());
    EXPECT_EQ(progression.boite()->texte(), QStringLiteral("Fichiers traités : 1 sur 10"));
    // Escape counts as pressing the stop button. The request is only a flag, which the run has to
    // read through arretDemande().
    QTest::keyClick(progression.boite(), Qt::Key_Escape);
    EXPECT_TRUE(progression.arretDemande());
}

TEST(Lien, LeClicOuvreLaPageDAccueilSansMessage) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    auto* lblSite = Controle<QLabel>(*fenetre, "lblSite");
    EXPECT_EQ(lblSite->toolTip(), PageAccueil());
    EXPECT_EQ(lblSite->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent appui(QEvent::MouseButtonPress, QPointF(5, 5), lblSite->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A click is a press followed by a release; on release no button is held any more, hence
    // NoButton for the state.
    QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(5, 5),
                        lblSite->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(lblSite, &appui);
    QApplication::sendEvent(lblSite, &relache);
    ASSERT_EQ(environnement.lancement.documents.size(), 1u);
    EXPECT_EQ(environnement.lancement.documents[0].cible, PageAccueil());
    EXPECT_EQ(environnement.lancement.documents[0].verbe, QStringLiteral("open"));
    // OuvertureVue starts with -1, so a 1 here was really passed to the launcher.
    EXPECT_EQ(environnement.lancement.documents[0].affichage, 1);
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

// Pictures of the three tabs, with a folder of photos open, in the build folder.
TEST(Captures, ChaqueOngletEstEnregistre) {
    EnvironnementFenetre environnement;
    // One wide and one tall photo, the first with spaces and accents in its name, so that the
    // pictures show both shapes.
    environnement.ajoutePhoto(QStringLiteral("IMG_0001 vacances à la mer.jpg"), {640, 480});
    environnement.ajoutePhoto(QStringLiteral("IMG_0002.jpg"), {480, 640});
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    fenetre->show();
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    Controle<QPushButton>(*fenetre, "Command2")->click();
    // Beside the folder that holds the test program, not in the temporary directory, so the
    // pictures outlive the test.
    const QString dossier = QCoreApplication::applicationDirPath() + "/../captures";
    ASSERT_TRUE(QDir().mkpath(dossier));
    auto* onglets = Controle<QTabWidget>(*fenetre, "SSTab1");
    for (int i = 0; i < onglets->count(); ++i) {
        // grab() draws the window as it stands, so the tab must be brought forward first. Names
        // count from 1: index 0 is saved as onglet1.png.
        onglets->setCurrentIndex(i);
        const QString chemin = QStringLiteral("%1/onglet%2.png").arg(dossier).arg(i + 1);
        // The pictures aren't compared with anything; only a failed save counts, and the remaining
        // tabs are still tried.
        EXPECT_TRUE(fenetre->grab().save(chemin)) << chemin.toStdString();
    }
}

} // namespace
} // namespace kalvimbra::test
