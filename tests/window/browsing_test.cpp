// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing, the preview, the example line and its 200 ms refresh.

#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace kalvimbra::test {
namespace {

// Fixture whose tests set the stage themselves: photos and settings are written first, then
// demarre() builds the window, then ouvreDossierPhotos() lists the folder. The window is not built
// in SetUp, so a test can still change what it reads at start-up.
class Navigation : public ::testing::Test {
protected:
    // Builds the window, lets the event loop run until the start-up refresh has been counted, then
    // clears the counter, so that a test counts its own refreshes alone. Connecting after
    // construction is early enough because that first refresh comes later, from the event loop.
    void demarre(const QString& dossierDepart = {}) {
        OptionsFenetre options = environnement.options();
        if (!dossierDepart.isEmpty())
            options.dossierDepart = dossierDepart;
        fenetre = CreeFenetrePrincipale(options);
        ASSERT_NE(fenetre, nullptr);
        QObject::connect(fenetre.get(), &frmPrincipal::exempleRafraichi,
                         [this] { ++rafraichissements; });
        ASSERT_TRUE(AttendQue([this] { return rafraichissements == 1; })); // start-up's refresh
        rafraichissements = 0;
    }
    void ouvreDossierPhotos() {
        ASSERT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")
                        ->definitDossier(environnement.dossierPhotos()));
    }
    QString texte(const char* nom) { return Controle<QLabel>(*fenetre, nom)->text(); }
    // Returns at once if a refresh has been counted already, so a test that went through one must
    // set the counter back to 0 before the change it wants to wait for.
    bool attendRafraichissement() {
        return AttendQue([this] { return rafraichissements > 0; });
    }

    EnvironnementFenetre environnement;
    // Declared after environnement, so it is destroyed first and the window does not outlive the
    // environment its options came from.
    std::unique_ptr<frmPrincipal> fenetre;
    int rafraichissements = 0;
};

struct Comptage {
    const char* nom;
    int fichiers;
    const char* ligne;
    bool apercu;
};

// Joins the fixture to a parameter source. WithParamInterface is used because Navigation already
// derives from ::testing::Test, which TestWithParam would bring in a second time.
class LigneDeComptage : public Navigation, public ::testing::WithParamInterface<Comptage> {};

TEST_P(LigneDeComptage, SuitLeNombreDeFichiersDuDossier) {
    for (int i = 0; i < GetParam().fichiers; ++i)
        environnement.ajoutePhoto(QStringLiteral("photo%1.jpg").arg(i));
    environnement.ajoutePhoto(QStringLiteral("texte.txt"), {8, 8}, "PNG"); // not in the filter
    demarre();
    ouvreDossierPhotos();
    EXPECT_EQ(texte("Label1(1)"), QString::fromUtf8(GetParam().ligne));
    // isHidden() reports an explicit hide, while isVisible() would also be false as long as the
    // window itself is not shown.
    for (const char* nom : {"NomAncien", "Image1", "Devient", "NomNouveau"})
        EXPECT_EQ(!Controle<QWidget>(*fenetre, nom)->isHidden(), GetParam().apercu) << nom;
    EXPECT_EQ(Controle<VueListeFichiers>(*fenetre, "File1")->currentRow(),
              GetParam().fichiers ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LigneDeComptage,
    ::testing::Values(Comptage{"Aucun", 0, "Pas de fichier correspondant dans le répertoire.",
                               false},
                      Comptage{"Un", 1, "1 fichier correspondant.", true},
                      Comptage{"Deux", 2, "2 fichiers correspondants.", true}),
    [](const auto& info) { return std::string(info.param.nom); });

struct NomApercu {
    const char* nom;
    const char* fichier;
    const char* attendu;
};

class NomsDeLApercu : public Navigation, public ::testing::WithParamInterface<NomApercu> {};

TEST_P(NomsDeLApercu, ExtensionEnMajusculesApresUnPoint) {
    environnement.ajoutePhoto(QString::fromUtf8(GetParam().fichier));
    demarre();
    // The filter must admit a name without extension, or the "vue" row would list nothing.
    Controle<QLineEdit>(*fenetre, "Text1")->setText(QStringLiteral("*"));
    // Set before the folder opens, so the preview made on opening uses this pattern and no refresh
    // has to be awaited.
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Nom%-%Num%"));
    ouvreDossierPhotos();
    EXPECT_EQ(texte("NomAncien"), QString::fromUtf8(GetParam().fichier));
    EXPECT_EQ(texte("Devient"), QStringLiteral("devient :"));
    EXPECT_EQ(texte("NomNouveau"), QString::fromUtf8(GetParam().attendu));
    EXPECT_EQ(texte("Label4(0)"), QString::fromUtf8(GetParam().attendu));
}

// The extension starts at the last point: "vue.du.lac.jpg" gives "vue.du.lac" for %Nom% and "JPG"
// at the end. A name without a point gets neither point nor extension.
INSTANTIATE_TEST_SUITE_P(Cas, NomsDeLApercu,
                         ::testing::Values(NomApercu{"JpegEnMinuscules", "vue.jpeg", "vue-1.JPEG"},
                                           NomApercu{"SansExtension", "vue", "vue-1"},
                                           NomApercu{"DeuxPoints", "vue.du.lac.jpg",
                                                     "vue.du.lac-1.JPG"}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Navigation, SansSelectionLExempleDecritLeFichierModeleEnJpg) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    // The folder comes in as the start folder instead of being opened by ouvreDossierPhotos(),
    // which would select "a.jpg".
    demarre(environnement.dossierPhotos());
    // At start-up the files of the start folder are listed and counted, none is selected, and the
    // preview group waits for a selection.
    EXPECT_EQ(Controle<VueListeFichiers>(*fenetre, "File1")->count(), 1);
    EXPECT_EQ(texte("Label1(1)"), QStringLiteral("1 fichier correspondant."));
    EXPECT_FALSE(Controle<QWidget>(*fenetre, "NomAncien")->isHidden());
    EXPECT_EQ(texte("NomAncien"), QStringLiteral("-"));
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Nom% %Num%"));
    ASSERT_TRUE(attendRafraichissement());
    // Without a selected file the name is built from the sample, whose extension stays in lower
    // case, unlike the ".JPG" a selected photo gets.
    EXPECT_EQ(texte("Label4(0)"), QStringLiteral("Exemple à tester 1.jpg"));
    EXPECT_TRUE(Controle<QPushButton>(*fenetre, "Command1")->isEnabled());
    EXPECT_EQ(texte("Label2"), QString());
}

// The naming options act on the example as on a photo of its camera (a Canon PowerShot A70):
// the first number, and the clock shift for every camera or for that one alone.
struct OptionsExemple {
    const char* nom;
    int premierNumero;
    const char* decalage;
    // Camera the shift is limited to, compared without regard to case.
    const char* appareil;
    const char* attendu;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// OptionsExemple. Without it a parameter is printed as raw bytes, pointer values included, which
// may differ from run to run.
void PrintTo(const OptionsExemple& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class ExempleSelonLesOptions : public Navigation,
                               public ::testing::WithParamInterface<OptionsExemple> {};

TEST_P(ExempleSelonLesOptions, CommeUnePhotoDeSonAppareil) {
    demarre();
    Controle<QSpinBox>(*fenetre, "PremierNumero")->setValue(GetParam().premierNumero);
    Controle<QLineEdit>(*fenetre, "DecalageCliche")->setText(GetParam().decalage);
    Controle<QLineEdit>(*fenetre, "ModeleDecale")->setText(GetParam().appareil);
    // The wait below must end on a refresh that has seen the four settings, so the count restarts
    // just before the last change.
    rafraichissements = 0;
    Controle<QComboBox>(*fenetre, "Combo1")
        ->setEditText(QStringLiteral("%DateCliche% %HeureCliche% %Num%"));
    ASSERT_TRUE(attendRafraichissement());
    EXPECT_EQ(texte("Label4(0)"), QString::fromUtf8(GetParam().attendu));
}

// The sample was taken on 2003-11-29 at 07h55. Minus 1:30 gives 06h25; plus 17:00 passes midnight
// to 00h55 on the 30th, so the date must move with the hour. A shift meant for another model
// leaves 07h55.
INSTANTIATE_TEST_SUITE_P(
    Cas, ExempleSelonLesOptions,
    ::testing::Values(
        OptionsExemple{"ParDefaut", 1, "+00:00:00", "", "2003-11-29 07h55 1.jpg"},
        OptionsExemple{"PremierNumero", 95, "+00:00:00", "", "2003-11-29 07h55 95.jpg"},
        OptionsExemple{"DecalagePourTous", 1, "-01:30", "", "2003-11-29 06h25 1.jpg"},
        OptionsExemple{"DecalageVersLeLendemain", 1, "+17:00", "", "2003-11-30 00h55 1.jpg"},
        OptionsExemple{"DecalagePourSonAppareil", 1, "+01:00", "canon powershot a70",
                       "2003-11-29 08h55 1.jpg"},
        OptionsExemple{"DecalagePourUnAutreAppareil", 1, "+01:00", "NIKON D70",
                       "2003-11-29 07h55 1.jpg"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Navigation, UnModeleImprecisDesactiveLeRenommage) {
    demarre();
    // A date alone gives the same name to photos of one day, so the window still shows the example
    // but refuses to rename.
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%DateCliche%"));
    ASSERT_TRUE(attendRafraichissement());
    EXPECT_EQ(texte("Label4(0)"), QStringLiteral("2003-11-29.jpg"));
    EXPECT_FALSE(Controle<QPushButton>(*fenetre, "Command1")->isEnabled());
    EXPECT_EQ(texte("Label2"), QStringLiteral("Renommage pas assez précis"));
}

TEST_F(Navigation, UneVariableInconnueEstNommeeAvecLeJugement) {
    demarre();
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%DateCliche% <Numero>"));
    ASSERT_TRUE(attendRafraichissement());
    // The "<" and ">" become spaces in the file name: the space of the pattern and the one from
    // "<" make the two before "Numero".
    EXPECT_EQ(texte("Label4(0)"), QStringLiteral("2003-11-29  Numero .jpg"));
    EXPECT_EQ(texte("Label2"),
              QStringLiteral("Renommage pas assez précis — Variable inconnue : <Numero>"));
}

TEST_F(Navigation, UneRafaleDeChangementsNeDonneQuUnRafraichissement) {
    demarre();
    auto* Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
    Combo1->setFocus();
    Tape(Combo1->lineEdit(), QStringLiteral(" %Num%"));
    Controle<QCheckBox>(*fenetre, "SansAccent")->setChecked(true);
    Controle<QLineEdit>(*fenetre, "RempEspa")->setText(QStringLiteral("-"));
    auto* minuterie = fenetre->findChild<QTimer*>(QStringLiteral("TimerAffiche"));
    ASSERT_NE(minuterie, nullptr);
    // The changes have armed the timer, yet the refresh itself waits for the event loop, so none
    // is counted so far.
    EXPECT_TRUE(minuterie->isActive());
    EXPECT_EQ(rafraichissements, 0);
    ASSERT_TRUE(attendRafraichissement());
    EXPECT_FALSE(minuterie->isActive()); // it fired once and is idle again
    // Twice the 200 ms delay: a second refresh still waiting would have fired by then.
    LaisseTourner(400);
    EXPECT_EQ(rafraichissements, 1);
}

TEST_F(Navigation, ChangerLeTriNeRafraichitPasLExemple) {
    demarre();
    auto* minuterie = fenetre->findChild<QTimer*>(QStringLiteral("TimerAffiche"));
    Controle<QComboBox>(*fenetre, "cboTriFichiers")->setCurrentIndex(2);
    Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
    Controle<QTabWidget>(*fenetre, "SSTab1")->setCurrentIndex(1);
    EXPECT_FALSE(minuterie->isActive());
}

// Opening a folder previews its first file while the preview group is still hidden and the
// refresh not yet armed; both follow.
TEST_F(Navigation, LOuvertureDUnDossierPrevisualiseAvantDeMontrerEtDArmer) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    demarre();
    auto* minuterie = fenetre->findChild<QTimer*>(QStringLiteral("TimerAffiche"));
    ASSERT_FALSE(minuterie->isActive());
    int vus = 0;
    // Runs in the middle of ouvreDossierPhotos(), while the order of the steps can still be
    // observed. Qt calls slots in the order of their connection, so those the window connected to
    // this signal while it was built have already run.
    QObject::connect(Controle<VueListeFichiers>(*fenetre, "File1"),
                     &VueListeFichiers::currentRowChanged, [&] {
                         ++vus;
                         EXPECT_EQ(texte("NomAncien"), QStringLiteral("a.jpg"));
                         EXPECT_TRUE(Controle<QWidget>(*fenetre, "NomAncien")->isHidden());
                         EXPECT_FALSE(minuterie->isActive());
                     });
    ouvreDossierPhotos();
    EXPECT_EQ(vus, 1);
    EXPECT_FALSE(Controle<QWidget>(*fenetre, "NomAncien")->isHidden());
    EXPECT_TRUE(minuterie->isActive());
}

class PetitesZones : public Navigation, public ::testing::WithParamInterface<const char*> {};

TEST_P(PetitesZones, RefusentLeVingtEtUniemeCaractere) {
    demarre();
    auto* zone = Controle<QLineEdit>(*fenetre, GetParam());
    zone->clear();
    // Twenty-one letters are typed; the "u" must be refused and the first twenty kept.
    Tape(zone, QStringLiteral("abcdefghijklmnopqrstu"));
    EXPECT_EQ(zone->text(), QStringLiteral("abcdefghijklmnopqrst"));
}

INSTANTIATE_TEST_SUITE_P(Zones, PetitesZones,
                         ::testing::Values("RempEspa", "TextRempla1", "TextRempla2"));

// The window reads the selected file as the list's current one: the user must not be able to
// leave a current file that shows no selection.
enum class Geste { CtrlClicSurLeFichier, ClicSousLesFichiers, CtrlEspace };

class GestesSurLaListe : public Navigation, public ::testing::WithParamInterface<Geste> {
protected:
    // Sends press and release straight to the viewport, where an item view handles its mouse
    // events. sendEvent() returns when the event has been handled, so the selection can be checked
    // at once.
    static void clique(QWidget* vue, QPoint point, Qt::KeyboardModifiers touches) {
        QMouseEvent appui(QEvent::MouseButtonPress, point, vue->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, touches);
        QApplication::sendEvent(vue, &appui);
        QMouseEvent relache(QEvent::MouseButtonRelease, point, vue->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, touches);
        QApplication::sendEvent(vue, &relache);
    }
};

TEST_P(GestesSurLaListe, LaissentLeFichierCourantSelectionne) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    environnement.ajoutePhoto(QStringLiteral("b.jpg"));
    demarre();
    // The window is shown so that the list is laid out: the click points come from the row's
    // rectangle and the viewport's height.
    fenetre->show();
    ouvreDossierPhotos();
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_EQ(File1->currentRow(), 0);
    QWidget* vue = File1->viewport();
    switch (GetParam()) {
    case Geste::CtrlClicSurLeFichier:
        // Control and a click usually toggle a row, which here would deselect the current file.
        clique(vue, File1->rectangleDe(0).center(), Qt::ControlModifier);
        break;
    case Geste::ClicSousLesFichiers:
        // Three pixels above the bottom edge, below the two rows; a click on empty space would
        // normally clear the selection.
        clique(vue, QPoint(5, vue->height() - 3), Qt::NoModifier);
        break;
    case Geste::CtrlEspace: {
        File1->setFocus();
        QKeyEvent espace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
        QApplication::sendEvent(File1, &espace);
        break;
    }
    }
    // Exactly one row must be selected and it must be the current one, whichever row the gesture
    // left.
    const QModelIndexList choisies = File1->selectionModel()->selectedRows();
    ASSERT_EQ(choisies.size(), 1);
    EXPECT_EQ(choisies.constFirst(), File1->indexDe(File1->currentRow()));
}

std::string NomDuGeste(const ::testing::TestParamInfo<Geste>& info) {
    switch (info.param) {
    case Geste::CtrlClicSurLeFichier:
        return "CtrlClicSurLeFichier";
    case Geste::ClicSousLesFichiers:
        return "ClicSousLesFichiers";
    case Geste::CtrlEspace:
        break;
    }
    return "CtrlEspace";
}

INSTANTIATE_TEST_SUITE_P(Gestes, GestesSurLaListe,
                         ::testing::Values(Geste::CtrlClicSurLeFichier, Geste::ClicSousLesFichiers,
                                           Geste::CtrlEspace),
                         NomDuGeste);

TEST_F(Navigation, LaListeGardeLesOctetsDesNoms) {
    // The bytes FF and FE cannot occur in UTF-8. The space after them also ends the second escape,
    // which would otherwise take in following hexadecimal digits.
    const QByteArray octets("\xff\xfe vue.jpg");
    environnement.ajoutePhoto(QStringLiteral("b.jpg"));
    demarre();
    // Written through the raw name: Qt's own paths cannot name invalid UTF-8.
    const QByteArray chemin = environnement.dossierPhotos().toUtf8() + "/" + octets;
    FILE* brut = std::fopen(chemin.constData(), "wb");
    ASSERT_NE(brut, nullptr);
    std::fclose(brut);
    ouvreDossierPhotos();
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_EQ(File1->count(), 2);
    QByteArrayList noms;
    for (int i = 0; i < File1->count(); ++i)
        noms.append(NomDeLigne(*File1, i).octets);
    EXPECT_TRUE(noms.contains(octets));
    EXPECT_TRUE(noms.contains(QByteArray("b.jpg")));
    // Shown with U+FFFD for each byte that is not UTF-8, in the list and in the preview.
    const int ligne = int(noms.indexOf(octets));
    EXPECT_EQ(TexteDeLigne(*File1, ligne), QStringLiteral("\uFFFD\uFFFD vue.jpg"));
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Nom%_x"));
    File1->setCurrentRow(ligne);
    EXPECT_EQ(texte("NomAncien"), QStringLiteral("\uFFFD\uFFFD vue.jpg"));
    EXPECT_EQ(texte("NomNouveau"), QStringLiteral("\uFFFD\uFFFD vue_x.JPG"));
}

TEST_F(Navigation, LaDescriptionMontreChaqueDiesePourUnParagraphe) {
    environnement.dialogues.messages.clear();
    ASSERT_TRUE(
        EcritFichierTexte(CheminNatif::depuisTexte(environnement.cheminParametres()),
                          {"NomFichier\tpremier#second\t%Nom%\t", "NumFichier\tancienne\t%Num%\t",
                           "NumFichier\tnouvelle\t%Num%\t", "NumFichier\tcasse\t%NUM%\t"}));
    // The settings file has to be in place before this call: the window reads it while starting,
    // and the first description is checked with no row chosen by the test.
    demarre();
    auto* List2 = Controle<QListWidget>(*fenetre, "List2");
    EXPECT_EQ(texte("Label1(2)"), QStringLiteral("premier\n\nsecond"));
    List2->setCurrentRow(1);
    EXPECT_EQ(texte("Label1(2)"), QStringLiteral("nouvelle")); // the later line of the token
    List2->setCurrentRow(3);
    EXPECT_EQ(texte("Label1(2)"), QStringLiteral("casse")); // case counts
}

TEST_F(Navigation, UnCatalogueIlliseLaisseLaFenetreUtilisable) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    demarre();
    ouvreDossierPhotos();
    // Lets the refresh armed by the opening finish, so that the one awaited later comes from the
    // pattern change made after the file is gone.
    ASSERT_TRUE(attendRafraichissement());
    // A refresh reads the file again, so deleting it once the window has started is enough to make
    // the next one fail.
    ASSERT_TRUE(QFile::remove(environnement.cheminParametres()));
    rafraichissements = 0;
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("%Num%"));
    ASSERT_TRUE(attendRafraichissement());
    EXPECT_FALSE(Controle<QPushButton>(*fenetre, "Command1")->isEnabled());
    EXPECT_TRUE(texte("Label2").contains(QStringLiteral("Parametres.dat")))
        << texte("Label2").toStdString();
    EXPECT_EQ(texte("NomNouveau"), QStringLiteral("-"));
}

TEST_F(Navigation, LApercuGardeLesProportionsDeLaPhoto) {
    environnement.ajoutePhoto(QStringLiteral("large.jpg"), {800, 200});
    demarre();
    ouvreDossierPhotos();
    auto* Image1 = Controle<QLabel>(*fenetre, "Image1");
    const QPixmap dessin = Image1->pixmap();
    ASSERT_FALSE(dessin.isNull());
    const QSize cadre = Image1->contentsRect().size();
    EXPECT_EQ(dessin.width(), cadre.width());
    // 800 by 200 is four times as wide as high: a frame 200 wide gives a picture 50 high. One
    // pixel is allowed for rounding.
    EXPECT_NEAR(dessin.height(), cadre.width() / 4, 1);
}

TEST_F(Navigation, UnFichierIndechiffrableVideLeCadreSansMessage) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    QFile faux(QDir(environnement.dossierPhotos()).filePath(QStringLiteral("b.jpg")));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    // The name passes the filter but the content cannot be decoded, so the file is listed as row 1
    // and fails at the preview.
    faux.write("pas une image");
    faux.close();
    demarre();
    ouvreDossierPhotos();
    auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    File1->setCurrentRow(1);
    // Row 0 was previewed on opening with a real picture, so an empty pixmap shows that the old
    // one was removed.
    EXPECT_TRUE(Controle<QLabel>(*fenetre, "Image1")->pixmap().isNull());
    EXPECT_EQ(texte("NomAncien"), QStringLiteral("b.jpg"));
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

} // namespace
} // namespace kalvimbra::test
