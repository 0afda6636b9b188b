// SPDX-License-Identifier: GPL-3.0-or-later
// Folders opened by a path: the path field, a drop, the recent folders, the command line and a
// second start; names that are not valid UTF-8 kept in their exact bytes.

#include "support/folder_listing.h"
#include "support/native_name.h"
#include "window/application.h"
#include "window/dropped_paths.h"
#include "window/folder_controls.h"
#include "window/single_instance.h"
#include "window/startup_arguments.h"
#include "window_test_support.h"

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kalvimbra::test {
namespace {

// Opens folders in the main window by a typed path, a drop, the recent folders menu and a second
// process, then compares the folder tree, the file list and the path field. Two tables try the
// parsing of drops and of arguments without a window. Paths travel as QString even when their
// bytes are not UTF-8: TexteDepuisOctets() and OctetsDepuisTexte() convert both ways, and
// TexteAffichable() gives the form shown. dossierNonUtf8() makes such a folder and records it in
// nonUtf8_, from which TearDown() removes it.
class OuvertureParChemin : public ::testing::Test {
protected:
    void SetUp() override {
        environnement.ajoutePhoto(QStringLiteral("a.jpg"));
        // Beside the photo folder, so that ../autre leads to it from there.
        QDir(environnement.chemin({})).mkpath(QStringLiteral("autre"));
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        fenetre->show();
        Dir1 = Controle<ListeDossiers>(*fenetre, "Dir1");
        File1 = Controle<VueListeFichiers>(*fenetre, "File1");
        txtChemin = Controle<QLineEdit>(*fenetre, "txtChemin");
    }
    // Qt's file classes cannot remove a folder whose name is not UTF-8: its files and itself go
    // by their bytes.
    void TearDown() override {
#ifdef Q_OS_UNIX
        if (nonUtf8_.isEmpty())
            return;
        fenetre.reset();
        // rmdir() takes only an empty folder, so the files go first.
        for (const NomNatif& nom :
             ListeFichiers(CheminNatif::depuisTexte(nonUtf8_), QStringLiteral("*")))
            ::unlink((OctetsDepuisTexte(nonUtf8_) + '/' + nom.octets).constData());
        ::rmdir(OctetsDepuisTexte(nonUtf8_).constData());
#endif
    }
    // Selects the text already there so that the typing replaces it, then Return asks for the path
    // to be opened.
    void tapeChemin(const QString& chemin) {
        txtChemin->selectAll();
        txtChemin->setFocus();
        Tape(txtChemin, chemin);
        QTest::keyClick(txtChemin, Qt::Key_Return);
    }
    // Emits aboutToShow() by hand, so what fills the menu on opening runs without the menu being
    // shown. Separators are skipped, so a position in the result may differ from that in
    // actions().
    QStringList recents() {
        QMenu* menu = Controle<QToolButton>(*fenetre, "btnRecents")->menu();
        emit menu->aboutToShow();
        QStringList textes;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                textes.append(action->text());
        return textes;
    }
    QString natif(const QString& chemin) {
        return QDir::toNativeSeparators(chemin);
    }
    // Opens a photo folder of its own bytes (POSIX), holding one photo.
    QString dossierNonUtf8() {
        // 0xE9 opens a three-byte sequence in UTF-8 and the letter t cannot continue it, so these
        // bytes do not decode. The t is no hex digit either, so the escape stops before it.
        const QByteArray octets =
            OctetsDepuisTexte(environnement.chemin({})) + "/Vacances-\xe9t\xe9";
        // EXPECT and not ASSERT: a function that returns a value cannot use the ASSERT macros.
        EXPECT_EQ(::mkdir(octets.constData(), 0755), 0);
        const QString photo = environnement.ajoutePhoto(QStringLiteral("b.jpg"));
        EXPECT_EQ(::rename(OctetsDepuisTexte(photo).constData(), (octets + "/b.jpg").constData()),
                  0);
        nonUtf8_ = TexteDepuisOctets(octets);
        return nonUtf8_;
    }

    EnvironnementFenetre environnement;
    std::unique_ptr<frmPrincipal> fenetre;
    ListeDossiers* Dir1 = nullptr;
    VueListeFichiers* File1 = nullptr;
    QLineEdit* txtChemin = nullptr;
    QString nonUtf8_;
};

TEST_F(OuvertureParChemin, EntreeOuvreLeDossierTapeEtLeChampSuitLaListe) {
    EXPECT_EQ(txtChemin->text(), Dir1->dossier());
    tapeChemin(environnement.dossierPhotos());
    EXPECT_EQ(Dir1->dossier(), natif(environnement.dossierPhotos()));
    EXPECT_EQ(File1->count(), 1);
    EXPECT_EQ(File1->currentRow(), 0);
    EXPECT_EQ(txtChemin->text(), natif(environnement.dossierPhotos()));
    // The tree moves the field too.
    ASSERT_TRUE(Dir1->definitDossier(environnement.chemin(QStringLiteral("autre")), true));
    EXPECT_EQ(txtChemin->text(), natif(environnement.chemin(QStringLiteral("autre"))));
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

TEST_F(OuvertureParChemin, UnFichierOuvreSonDossierEtUnCheminRelatifPartDuDossierMontre) {
    tapeChemin(environnement.dossierPhotos() + QStringLiteral("/a.jpg"));
    EXPECT_EQ(Dir1->dossier(), natif(environnement.dossierPhotos()));
    // Taken from the folder shown, not from the process's current folder: up one level from the
    // photo folder, then down into autre. The photo folder has to be opened first for this to
    // hold.
    tapeChemin(QStringLiteral("../autre"));
    EXPECT_EQ(Dir1->dossier(), natif(environnement.chemin(QStringLiteral("autre"))));
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

TEST_F(OuvertureParChemin, UnCheminFauxLeDitEtLaisseLeDossierOuIlEtait) {
    tapeChemin(environnement.dossierPhotos());
    const QString faux = environnement.chemin(QStringLiteral("nulle-part"));
    tapeChemin(faux);
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    EXPECT_EQ(environnement.dialogues.messages[0].texte,
              QStringLiteral("Dossier %1 inexistant !").arg(natif(faux)));
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Avertissement);
    EXPECT_EQ(Dir1->dossier(), natif(environnement.dossierPhotos()));
    EXPECT_EQ(txtChemin->text(), natif(environnement.dossierPhotos()));
    EXPECT_EQ(File1->count(), 1);
}

#ifdef Q_OS_UNIX
TEST_F(OuvertureParChemin, UnDossierDontLeNomNEstPasUtf8SOuvreEtSeRenommeParSesOctets) {
    const QString dossier = dossierNonUtf8();
    txtChemin->setText(dossier); // as pasted: the field takes the exact path
    QTest::keyClick(txtChemin, Qt::Key_Return);
    ASSERT_EQ(Dir1->dossier(), dossier);
    ASSERT_EQ(File1->count(), 1);
    EXPECT_EQ(txtChemin->text(), TexteAffichable(dossier));
    // Enter on the field as shown keeps the exact bytes.
    QTest::keyClick(txtChemin, Qt::Key_Return);
    EXPECT_EQ(Dir1->dossier(), dossier);

    auto* Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
    Combo1->setEditText(QStringLiteral("%Nom%-%Num%"));
    auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
    ASSERT_TRUE(AttendQue([Command1] { return Command1->isEnabled(); }));
    Command1->click();
    // b.jpg gives b for %Nom% and 1 for %Num%, with the extension in capitals. Looked up with
    // stat() on the exact bytes, which Qt's file classes could not name.
    struct stat etat {};
    EXPECT_EQ(::stat((OctetsDepuisTexte(dossier) + "/b-1.JPG").constData(), &etat), 0);
}

TEST_F(OuvertureParChemin, LesDossiersRecentsGardentLesDixDerniersEtLeursOctets) {
    const QString nonUtf8 = dossierNonUtf8();
    // d0 to d10 and the non-UTF-8 folder make 12 openings for a list of ten: the last one, then
    // d10 down to d2. d0 and d1 drop out.
    for (int i = 0; i < 11; ++i) {
        const QString dossier = environnement.chemin(QStringLiteral("d%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(dossier));
        ASSERT_TRUE(fenetre->OuvreChemin(dossier));
    }
    ASSERT_TRUE(fenetre->OuvreChemin(nonUtf8));
    QStringList attendus{TexteAffichable(nonUtf8)};
    for (int i = 10; i >= 2; --i)
        attendus.append(natif(environnement.chemin(QStringLiteral("d%1").arg(i))));
    attendus.append(QStringLiteral("Effacer la liste"));
    EXPECT_EQ(recents(), attendus);

    fenetre->close();
    // Built while the old window still exists, since the assignment destroys that one afterwards.
    // What is restored here has to be saved by the time close() returns.
    fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    // The pointers set by SetUp() belonged to the old window. Only Dir1 is fetched again, so File1
    // and txtChemin must not be used from here on.
    Dir1 = Controle<ListeDossiers>(*fenetre, "Dir1");
    EXPECT_EQ(Dir1->dossier(), nonUtf8); // the last folder, in its bytes
    EXPECT_EQ(recents(), attendus);
    // An entry opens its folder.
    QMenu* menu = Controle<QToolButton>(*fenetre, "btnRecents")->menu();
    // The actions are those of the recents() call just above: 0 is the non-UTF-8 folder, 1 is d10.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Dir1->dossier(), natif(environnement.chemin(QStringLiteral("d10"))));
    menu->actions().constLast()->trigger(); // "Effacer la liste"
    EXPECT_EQ(recents(), QStringList{QStringLiteral("Aucun dossier récent")});
}

TEST_F(OuvertureParChemin, UnDossierDeposeSOuvreUnFichierDeposeOuvreLeSien) {
    const QString dossier = dossierNonUtf8();
    const auto depose = [this](const QByteArray& liste) {
        QMimeData donnees;
        donnees.setData(QStringLiteral("text/uri-list"), liste);
        // A drop comes only after a drag enter event that the window accepted, so both are sent in
        // that order. sendEvent() returns once the event is handled, so the data can live on the
        // stack.
        QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton,
                               Qt::NoModifier);
        QApplication::sendEvent(fenetre.get(), &entree);
        EXPECT_TRUE(entree.isAccepted());
        QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fenetre.get(), &depot);
    };
    // The slashes are kept and the other special bytes encoded, so 0xE9 travels as %E9.
    depose("file://" + QByteArray(OctetsDepuisTexte(dossier)).toPercentEncoding("/") + "\r\n");
    EXPECT_EQ(Dir1->dossier(), dossier);
    EXPECT_EQ(File1->count(), 1);
    depose("# un commentaire\r\nfile://" +
           OctetsDepuisTexte(environnement.dossierPhotos()).toPercentEncoding("/") + "/a.jpg\r\n");
    EXPECT_EQ(Dir1->dossier(), natif(environnement.dossierPhotos()));
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}
#endif

struct Depot {
    const char* nom;
    const char* liste;
    const char* chemin;
};

class CheminsDeposes : public ::testing::TestWithParam<Depot> {};

TEST_P(CheminsDeposes, SontLesOctetsDuPremierFichierLocal) {
    QMimeData donnees;
    donnees.setData(QStringLiteral("text/uri-list"), GetParam().liste);
    EXPECT_EQ(OctetsDepuisTexte(CheminDepose(donnees)), QByteArray(GetParam().chemin));
}

// Lines starting with # are skipped and the first local file wins. The host may be absent, empty
// or localhost; another machine's file gives nothing, and a web address is passed over for the
// file after it, /b. A line may end in LF alone.
INSTANTIATE_TEST_SUITE_P(
    Cas, CheminsDeposes,
    ::testing::Values(Depot{"Simple", "file:///tmp/Photos\r\n", "/tmp/Photos"},
                      Depot{"Espace", "file:///tmp/Mes%20photos\r\n", "/tmp/Mes photos"},
                      Depot{"OctetsNonUtf8", "file:///tmp/%E9t%E9\r\n", "/tmp/\xe9t\xe9"},
                      Depot{"Localhost", "file://localhost/tmp/a\r\n", "/tmp/a"},
                      Depot{"SansHote", "file:/tmp/a\n", "/tmp/a"},
                      Depot{"CommentaireEtPlusieurs", "# x\r\nfile:///a\r\nfile:///b\r\n", "/a"},
                      Depot{"AutreMachine", "file://serveur/tmp/a\r\n", ""},
                      Depot{"PageWeb", "https://exemple.fr/a\r\nfile:///b\r\n", "/b"},
                      Depot{"Vide", "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

struct LigneDeCommande {
    const char* nom;
    QStringList arguments;
    ArgumentsFenetre::Action action;
    // Empty when the arguments give no folder to open, which includes help, version and errors.
    const char* dossier;
};

class ArgumentsDeLaFenetre : public ::testing::TestWithParam<LigneDeCommande> {};

TEST_P(ArgumentsDeLaFenetre, DonnentLActionEtLeDossier) {
    const ArgumentsFenetre lus =
        AnalyseArgumentsFenetre(QStringList{QStringLiteral("kalvimbra")} + GetParam().arguments);
    EXPECT_EQ(lus.action, GetParam().action);
    EXPECT_EQ(lus.dossier, QString::fromUtf8(GetParam().dossier));
}

using Action = ArgumentsFenetre::Action;
// The first path wins over later ones, and an option counts even after a path: /tmp -h asks for
// help and gives no folder. A lone - is a path, and after -- so is --help. An unknown option is an
// error.
INSTANTIATE_TEST_SUITE_P(
    Cas, ArgumentsDeLaFenetre,
    ::testing::Values(
        LigneDeCommande{"Aucun", {}, Action::Fenetre, ""},
        LigneDeCommande{"Aide", {"--help"}, Action::Aide, ""},
        LigneDeCommande{"AideCourte", {"/tmp", "-h"}, Action::Aide, ""},
        LigneDeCommande{"Version", {"--version"}, Action::Version, ""},
        LigneDeCommande{"Dossier", {"/tmp/Photos"}, Action::Fenetre, "/tmp/Photos"},
        LigneDeCommande{"PlusieursFichiers", {"/a/1.jpg", "/a/2.jpg"}, Action::Fenetre, "/a/1.jpg"},
        LigneDeCommande{"TiretSeul", {"-"}, Action::Fenetre, "-"},
        LigneDeCommande{"ApresDoubleTiret", {"--", "--help"}, Action::Fenetre, "--help"},
        LigneDeCommande{"OptionInconnue", {"--vite"}, Action::Erreur, ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// Without any display, help and version still answer (the toolkit would abort before them).
TEST(LigneDeCommandeFenetre, AideEtVersionRepondentSansAffichage) {
    const QString programme = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvimbra");
    if (!QFileInfo::exists(programme))
        GTEST_SKIP() << "kalvimbra is not built beside the tests";
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        environnement.remove(QString::fromLatin1(variable));
    // xcb needs a display, so a platform set for the test run, such as offscreen, cannot hide a
    // toolkit started too early.
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* option : {"--help", "--version"}) {
        QProcess processus;
        processus.setProcessEnvironment(environnement);
        processus.start(programme, {QString::fromLatin1(option)});
        ASSERT_TRUE(processus.waitForFinished(10000)) << option;
        EXPECT_EQ(processus.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(processus.exitCode(), 0) << option;
        const QString sortie = QString::fromUtf8(processus.readAllStandardOutput());
        // Character 2 follows the two dashes: h for --help, v for --version. The line feed is
        // added to the version text alone.
        EXPECT_EQ(sortie, option[2] == 'h' ? TexteAideFenetre() : TexteVersionFenetre() + "\n");
    }
}

TEST(LigneDeCommandeFenetre, UneSecondeInstanceFaitOuvrirSonDossierALaPremiere) {
    EnvironnementFenetre environnement;
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    const QString verrou = environnement.chemin(QStringLiteral("verrou"));
    // Takes the lock before the second process starts, so that one finds it held and passes its
    // path on.
    InstanceUnique premiere(verrou);
    ASSERT_TRUE(premiere.acquiert());
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    QObject::connect(&premiere, &InstanceUnique::premierPlanDemande, fenetre.get(),
                     [&fenetre](const QString& dossier) { fenetre->OuvreChemin(dossier); });

    EXPECT_EQ(environnement.lance(verrou, environnement.dossierPhotos() + QStringLiteral("/a.jpg")),
              0);
    auto* Dir1 = Controle<ListeDossiers>(*fenetre, "Dir1");
    // The request reaches the window through the event loop, so it may still be on its way when
    // lance() returns.
    EXPECT_TRUE(AttendQue([&] {
        return Dir1->dossier() == QDir::toNativeSeparators(environnement.dossierPhotos());
    }));
}

#ifdef Q_OS_UNIX
// `kalvimbra a.jpg` started in a folder whose name is not valid UTF-8: the file's folder is named
// from the bytes of the current folder, not from Qt's decoding of it.
TEST(LigneDeCommandeFenetre, UnCheminRelatifPartDesOctetsDuDossierCourant) {
    EnvironnementFenetre environnement;
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    const QByteArray dossier = OctetsDepuisTexte(environnement.dossierPhotos()) + "/\xe9t\xe9";
    ASSERT_EQ(::mkdir(dossier.constData(), 0700), 0);
    // A hard link gives the folder a photo without copying; it needs both names on one file
    // system, which holds as the new folder lies inside the photo folder.
    ASSERT_EQ(::link(QFile::encodeName(environnement.dossierPhotos() + "/a.jpg").constData(),
                     (dossier + "/a.jpg").constData()),
              0);
    // Runs on an early return from an ASSERT too. By order of declaration it comes after the
    // window and the first instance are gone and before environnement is destroyed; the file goes
    // before its folder.
    const auto vide = qScopeGuard([&] {
        ::unlink((dossier + "/a.jpg").constData());
        ::rmdir(dossier.constData());
    });
    const QString verrou = environnement.chemin(QStringLiteral("verrou"));
    InstanceUnique premiere(verrou);
    ASSERT_TRUE(premiere.acquiert());
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    QObject::connect(&premiere, &InstanceUnique::premierPlanDemande, fenetre.get(),
                     [&fenetre](const QString& chemin) { fenetre->OuvreChemin(chemin); });

    // With a null buffer getcwd() allocates the result, which free() gives back below.
    char* courant = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dossier.constData()), 0);
    // The result is kept and checked only after the return to the former folder: the current
    // folder belongs to the whole process, and a test that left it changed would affect the next
    // ones.
    const int code = environnement.lance(verrou, QStringLiteral("a.jpg"));
    EXPECT_EQ(::chdir(courant), 0);
    std::free(courant);
    EXPECT_EQ(code, 0);
    auto* Dir1 = Controle<ListeDossiers>(*fenetre, "Dir1");
    EXPECT_TRUE(AttendQue([&] { return Dir1->dossier() == TexteDepuisOctets(dossier); }))
        << Dir1->dossier().toStdString();
}
#endif

} // namespace
} // namespace kalvimbra::test
