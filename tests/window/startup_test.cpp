// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the data-file check, the start texts and lists, the single instance.

#include "engine/undo_script.h"
#include "window/application.h"
#include "window/folder_controls.h"
#include "window/single_instance.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace kalvimbra::test {
namespace {

// Says which of the two data files to delete, and which one the error message must then name.
struct FichierManquant {
    const char* nom;
    bool sansModeles;
    bool sansParametres;
    const char* fichierSignale;
};

class DemarrageSansFichier : public ::testing::TestWithParam<FichierManquant> {};

TEST_P(DemarrageSansFichier, SignaleLePremierFichierManquantEtNeCreePasDeFenetre) {
    EnvironnementFenetre environnement;
    if (GetParam().sansModeles)
        QFile::remove(environnement.cheminModeles());
    if (GetParam().sansParametres)
        QFile::remove(environnement.cheminParametres());

    EXPECT_EQ(CreeFenetrePrincipale(environnement.options()), nullptr);

    // This must be an ASSERT, because the lines below read messages[0].
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    // Only the folder goes through toNativeSeparators; the slash before the file name is a literal
    // one in the expected text.
    const QString attendu = QStringLiteral("Fichier ") +
                            QDir::toNativeSeparators(environnement.dossierDonnees()) + "/" +
                            GetParam().fichierSignale + QStringLiteral(" inexistant !");
    EXPECT_EQ(environnement.dialogues.messages[0].texte, attendu);
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Erreur);
    // A refused start must leave no trace: the settings file is not created.
    EXPECT_FALSE(QFile::exists(environnement.cheminReglages()));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, DemarrageSansFichier,
    ::testing::Values(FichierManquant{"SansModeles", true, false, "Modeles.dat"},
                      FichierManquant{"SansParametres", false, true, "Parametres.dat"},
                      FichierManquant{"SansLesDeux", true, true, "Modeles.dat"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Demarrage, UnFichierManquantTermineLeProgrammeSansFenetre) {
    EnvironnementFenetre environnement;
    QFile::remove(environnement.cheminParametres());
    EXPECT_EQ(environnement.lance(environnement.chemin(QStringLiteral("verrou"))), 1);
    EXPECT_EQ(environnement.dialogues.messages.size(), 1u);
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        EXPECT_FALSE(fenetre->isVisible()) << fenetre->objectName().toStdString();
}

TEST(Demarrage, UneSecondeInstanceSeTermineSansRienDire) {
    EnvironnementFenetre environnement;
    const QString verrou = environnement.chemin(QStringLiteral("verrou"));
    InstanceUnique premiere(verrou);
    ASSERT_TRUE(premiere.acquiert());
    EXPECT_FALSE(InstanceUnique(verrou).acquiert());

    EXPECT_EQ(environnement.lance(verrou), 0);
    EXPECT_TRUE(environnement.dialogues.messages.empty());
    EXPECT_FALSE(QFile::exists(environnement.cheminReglages()));
}

TEST(Demarrage, UneSecondeInstanceAmeneLaPremiereAuPremierPlan) {
    EnvironnementFenetre environnement;
    const QString verrou = environnement.chemin(QStringLiteral("verrou"));
    InstanceUnique premiere(verrou);
    ASSERT_TRUE(premiere.acquiert());
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    fenetre->showMinimized();
    ASSERT_TRUE(fenetre->isMinimized());
    QObject::connect(&premiere, &InstanceUnique::premierPlanDemande, fenetre.get(),
                     [&fenetre] { AmeneAuPremierPlan(*fenetre); });

    EXPECT_EQ(environnement.lance(verrou), 0);

    EXPECT_TRUE(AttendQue([&fenetre] { return !fenetre->isMinimized(); }));
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

// A process that stops abruptly can leave its socket file behind, and a local server cannot listen
// on a path that is already taken. An ordinary file at the same path creates that situation, and
// premiere must still acquire the lock and receive calls.
TEST(Demarrage, UnSocketLaisseParUneInstanceArreteeNEmpechePasDEcouter) {
    EnvironnementFenetre environnement;
    const QString verrou = environnement.chemin(QStringLiteral("verrou"));
    QFile reste(CheminSocketInstance(verrou));
    ASSERT_TRUE(reste.open(QIODevice::WriteOnly));
    reste.close();
    InstanceUnique premiere(verrou);
    ASSERT_TRUE(premiere.acquiert());
    int appels = 0;
    QObject::connect(&premiere, &InstanceUnique::premierPlanDemande, [&appels] { ++appels; });
    // The caller is a fresh object that never tries to take the lock; it only sends the request. A
    // true result says the call went out, and the counter below shows that it arrived.
    EXPECT_TRUE(InstanceUnique(verrou).appelleLaPremiere());
    EXPECT_TRUE(AttendQue([&appels] { return appels == 1; }));
}

// The first object is a temporary, destroyed before the second one tries. If its destruction kept
// the lock, the second acquisition would fail.
TEST(Demarrage, LeVerrouEstLibereQuandLInstanceSeTermine) {
    EnvironnementFenetre environnement;
    const QString verrou = environnement.chemin(QStringLiteral("verrou"));
    { ASSERT_TRUE(InstanceUnique(verrou).acquiert()); }
    EXPECT_TRUE(InstanceUnique(verrou).acquiert());
}

// The control is found by its Qt object name, and both strings are read as UTF-8 because the texts
// contain accents.
struct TexteDeDepart {
    const char* controle;
    const char* texte;
};

class TextesDeDepart : public ::testing::TestWithParam<TexteDeDepart> {};

// Each case opens its own window, so no text can have been changed by an earlier case.
TEST_P(TextesDeDepart, CommeAuPremierAffichage) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    // findChild searches all levels, so the control is found whichever tab it sits on. It is
    // looked up as a plain QWidget because the table mixes labels, buttons and text boxes.
    QWidget* controle = fenetre->findChild<QWidget*>(QString::fromUtf8(GetParam().controle));
    ASSERT_NE(controle, nullptr) << GetParam().controle;
    // The casts choose how the text is read. QAbstractButton covers push buttons and check boxes
    // alike. A combo box has no branch here; the text of Combo1 is checked in
    // RemplitLesListesEtLaLegende.
    QString texte;
    if (auto* label = qobject_cast<QLabel*>(controle))
        texte = label->text();
    else if (auto* bouton = qobject_cast<QAbstractButton*>(controle))
        texte = bouton->text();
    else if (auto* zone = qobject_cast<QLineEdit*>(controle))
        texte = zone->text();
    EXPECT_EQ(texte, QString::fromUtf8(GetParam().texte));
}

INSTANTIATE_TEST_SUITE_P(
    Controles, TextesDeDepart,
    ::testing::Values(
        TexteDeDepart{
            "Informations(0)",
            "Vous pouvez préciser sur cet onglet le répertoire source des fichiers à "
            "renommer. Tous les fichiers affichés seront pris en compte, sans exception."},
        TexteDeDepart{"Text1", "*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.raw;*.heic;*.heif;*."
                               "hif;*.avif;*.png;*.webp;*.jxl;*.dng;*.cr2;*.cr3;*.nef;*.nrw;*.arw;*"
                               ".orf;*.rw2;*.raf;*.pef;*.srw;*.mp4;*.mov;*.m4v;*.3gp"},
        TexteDeDepart{"Label1(1)", "Pas de fichier correspondant dans le répertoire."},
        TexteDeDepart{"NomAncien", "-"}, TexteDeDepart{"Devient", "-"},
        TexteDeDepart{"NomNouveau", "-"},
        TexteDeDepart{"Informations(1)",
                      "Sur cet onglet, vous pouvez préciser le formatage des nouveaux noms des "
                      "fichiers que vous avez sélectionnés sur le premier onglet. La partie "
                      "\"Variable disponibles\" peut vous aider à créer un nouveau modèle."},
        TexteDeDepart{"Label1(0)", "Modèle du nouveau nom de fichier :"},
        TexteDeDepart{"Label3(0)", "Exemple :"}, TexteDeDepart{"Label4(0)", "Exemple :"},
        TexteDeDepart{"Label3(1)", "Variables disponibles pour préciser les noms de fichiers :"},
        TexteDeDepart{"Label3(2)", "Tri des fichiers avant le renommage :"},
        TexteDeDepart{"Informations(3)",
                      "Un tri peut être choisi afin de renommer les fichiers dans un ordre plus "
                      "adapté (tri par date de cliché, par exemple). Ce tri ne sert que si une "
                      "variable de numérotation est utilisée."},
        TexteDeDepart{"SansAccent", "Enlever les accents"},
        TexteDeDepart{"SansEspa", "Remplacer les espaces par :"}, TexteDeDepart{"RempEspa", "_"},
        TexteDeDepart{"RemplTexte", "Remplacer "}, TexteDeDepart{"TextRempla1", ""},
        TexteDeDepart{"lblModif(9)", "par"}, TexteDeDepart{"TextRempla2", ""},
        TexteDeDepart{"Label2", ""},
        TexteDeDepart{"Informations(2)",
                      "La commande \"Renommer\" applique le modèle entré sur tous les fichiers du "
                      "répertoire choisi. Le renommage n'est pas une opération à risque car aucun "
                      "fichier n'est effacé."},
        TexteDeDepart{"CreeFichierAnnul",
                      ScriptPosixDisponible
                          ? "Créer un script SH permettant d'annuler les modifications"
                          : "Créer un fichier BAT permettant d'annuler les modifications"},
        TexteDeDepart{"Command1", "Renommer les fichiers !"},
        TexteDeDepart{"Command2", "Aperçu du renommage"}),
    [](const auto& info) {
        std::string nom;
        for (const char c : std::string(info.param.controle))
            if (std::isalnum(static_cast<unsigned char>(c)))
                nom += c;
        return nom;
    });

TEST(Demarrage, RemplitLesListesEtLaLegende) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);

    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Kalvimbra v. 1.0.35"));
    EXPECT_EQ(Controle<QTabWidget>(*fenetre, "SSTab1")->currentIndex(), 0);
    auto* List2 = Controle<QListWidget>(*fenetre, "List2");
    ASSERT_EQ(List2->count(), 5);
    EXPECT_EQ(List2->item(0)->text(), QStringLiteral("%Nom%"));
    EXPECT_EQ(List2->currentRow(), 0);
    EXPECT_EQ(Controle<QLabel>(*fenetre, "Label1(2)")->text(),
              QStringLiteral("L'ancien nom du fichier, sans son extension.\n\nExemple : IMG_0001"));
    auto* tri = Controle<QComboBox>(*fenetre, "cboTriFichiers");
    ASSERT_EQ(tri->count(), 3);
    EXPECT_EQ(tri->itemText(0), QStringLiteral("Tri par nom de fichier"));
    EXPECT_EQ(tri->itemText(1), QStringLiteral("Tri par date/heure de cliché"));
    EXPECT_EQ(tri->itemText(2), QStringLiteral("Tri par date/heure de création"));
    EXPECT_EQ(tri->currentIndex(), 0);
    auto* Combo1 = Controle<QComboBox>(*fenetre, "Combo1");
    EXPECT_EQ(Combo1->count(), 3);
    EXPECT_EQ(Combo1->currentText(), QStringLiteral("%DateCliche% %HeureCliche%"));
    EXPECT_FALSE(Controle<QPushButton>(*fenetre, "Command1")->isEnabled());
    for (const char* nom : {"NomAncien", "Image1", "Devient", "NomNouveau"})
        EXPECT_TRUE(Controle<QWidget>(*fenetre, nom)->isHidden()) << nom;
    EXPECT_EQ(fenetre->CheminParametres().texte(),
              environnement.dossierDonnees() + "/Parametres.dat");
}

// Started from a folder that has gone or cannot be read, the folder list would stay empty and the
// drive list would not move it: the user could reach no folder at all.
TEST(Demarrage, UnDossierDeDepartIlliseLaisseUnDossierOuNaviguer) {
    EnvironnementFenetre environnement;
    OptionsFenetre options = environnement.options();
    // This path is never created, so it stands for a start folder that has gone.
    options.dossierDepart = environnement.chemin(QStringLiteral("disparu"));
    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    auto* Dir1 = Controle<ListeDossiers>(*fenetre, "Dir1");
    // An empty path would mean that no folder was opened. The checks that follow need a real one:
    // an existing directory, at least one row in the tree, and the drive list set to the drive of
    // that same folder.
    ASSERT_FALSE(Dir1->dossier().isEmpty());
    EXPECT_TRUE(QFileInfo(Dir1->dossier()).isDir());
    EXPECT_GT(Dir1->topLevelItemCount(), 0);
    EXPECT_EQ(Controle<QComboBox>(*fenetre, "Drive1")->currentText(),
              LecteurDuDossier(Dir1->dossier()));
}

// The catalogue file exists but has no lines, so this is not the missing-file error and the window
// opens. With no row to select, nothing replaces the legend's initial "-".
TEST(Demarrage, UnCatalogueVideLaisseLaDescriptionDeDepart) {
    EnvironnementFenetre environnement(ModelesDeTest(), {});
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(Controle<QListWidget>(*fenetre, "List2")->count(), 0);
    EXPECT_EQ(Controle<QLabel>(*fenetre, "Label1(2)")->text(), QStringLiteral("-"));
}

TEST(Demarrage, LaFenetreSOuvreALaTailleDuFormulaireQuiEstSaTailleMinimale) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->minimumSize(), QSize(523, 401));
    EXPECT_EQ(fenetre->size(), QSize(523, 401));
    EXPECT_GT(fenetre->maximumSize().width(), 523);
    const Qt::WindowFlags drapeaux = fenetre->windowFlags();
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(fenetre->font().pointSizeF(), 8.25);
}

} // namespace
} // namespace kalvimbra::test
