// SPDX-License-Identifier: GPL-3.0-or-later
// Kalvimbra.ini: restored at start-up, written at close.

#include "support/program_folder.h"
#include "window/folder_controls.h"
#include "window/saved_settings.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>

namespace kalvimbra::test {
namespace {

// Writes a settings file or sets controls, starts or closes a window, and compares the controls of
// a later window or the bytes on disk. Kalvimbra.ini holds eight lines in a fixed order, while
// Kalvimbra.conf beside it holds the further options such as the folder, the filter and the
// numbering. Settings are read when a window is created and written when it closes, so a round
// trip needs a close before the next window is made. EnvironnementFenetre gives each test its own
// folders, so tests do not see each other's settings. The last tests cover the reading of a
// tick-box line and the choice of the folder for the file.
QByteArray Octets(const QString& chemin) {
    QFile fichier(chemin);
    // A file that cannot be opened gives the same empty result as an empty one, so compare with
    // content that is not empty.
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// The values of the eight lines, in the order of the file; tri is the index in the sort list,
// where the file holds the entry's text.
struct EtatFenetre {
    QString modele;
    bool sansAccent, sansEspa;
    QString rempEspa;
    bool remplTexte;
    QString textRempla1, textRempla2;
    int tri;
};

// Filled by position: the order here must stay that of the fields of EtatFenetre, as two swapped
// values of the same type would still compile.
EtatFenetre Etat(QWidget& fenetre) {
    return {Controle<QComboBox>(fenetre, "Combo1")->currentText(),
            Controle<QCheckBox>(fenetre, "SansAccent")->isChecked(),
            Controle<QCheckBox>(fenetre, "SansEspa")->isChecked(),
            Controle<QLineEdit>(fenetre, "RempEspa")->text(),
            Controle<QCheckBox>(fenetre, "RemplTexte")->isChecked(),
            Controle<QLineEdit>(fenetre, "TextRempla1")->text(),
            Controle<QLineEdit>(fenetre, "TextRempla2")->text(),
            Controle<QComboBox>(fenetre, "cboTriFichiers")->currentIndex()};
}

TEST(Reglages, LesHuitLignesSontRestaurees) {
    EnvironnementFenetre environnement;
    // The three tick boxes are written in different ways, "1", " 1 " and "  1", and all must come
    // back ticked. The sort line is in capitals and still has to find its entry, index 2, so case
    // does not count there.
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages()),
                                  {"%Num% vacances d'été", "1", " 1 ", "-", "  1", "é", "e",
                                   "TRI PAR DATE/HEURE DE CRÉATION"}));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    const EtatFenetre etat = Etat(*fenetre);
    EXPECT_EQ(etat.modele, QStringLiteral("%Num% vacances d'été"));
    EXPECT_TRUE(etat.sansAccent);
    EXPECT_TRUE(etat.sansEspa);
    EXPECT_EQ(etat.rempEspa, QStringLiteral("-"));
    EXPECT_TRUE(etat.remplTexte);
    EXPECT_EQ(etat.textRempla1, QStringLiteral("é"));
    EXPECT_EQ(etat.textRempla2, QStringLiteral("e"));
    EXPECT_EQ(etat.tri, 2);
    // The saved template is in the box, not added to the list.
    EXPECT_EQ(Controle<QComboBox>(*fenetre, "Combo1")->count(), 3);
}

TEST(Reglages, UnTexteRestaurePlusLongQueLaSaisieResteEntier) {
    EnvironnementFenetre environnement;
    // 10 digits and 15 letters make 25 characters. QLineEdit cuts a text set from code to its
    // maxLength, as it does a typed one, so a limit on typing must not be in force when a saved
    // text is put back.
    const QString long25 = QStringLiteral("0123456789abcdefghijklmno");
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages()),
                                  {"%Num%", "0", "1", long25, "1", long25, long25, ""}));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    const EtatFenetre etat = Etat(*fenetre);
    EXPECT_EQ(etat.rempEspa, long25);
    EXPECT_EQ(etat.textRempla1, long25);
    EXPECT_EQ(etat.textRempla2, long25);
}

TEST(Reglages, UnFichierCourtNeRestaureQueSesLignes) {
    EnvironnementFenetre environnement;
    // Two lines out of eight. The six values without a line must stay at their start-up state and
    // not turn empty: the replacement for spaces is still "_".
    ASSERT_TRUE(
        EcritFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages()), {"", " 1 "}));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    const EtatFenetre etat = Etat(*fenetre);
    EXPECT_EQ(etat.modele, QString()); // an empty first line restores an empty template
    EXPECT_TRUE(etat.sansAccent);
    EXPECT_FALSE(etat.sansEspa);
    EXPECT_EQ(etat.rempEspa, QStringLiteral("_"));
    EXPECT_FALSE(etat.remplTexte);
    EXPECT_EQ(etat.tri, 0);
}

TEST(Reglages, SansFichierLesValeursDeDepartRestent) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    const EtatFenetre etat = Etat(*fenetre);
    // These start-up values are also what a short file leaves untouched for the lines it does not
    // have.
    EXPECT_EQ(etat.modele, QStringLiteral("%DateCliche% %HeureCliche%"));
    EXPECT_FALSE(etat.sansAccent || etat.sansEspa || etat.remplTexte);
    EXPECT_EQ(etat.rempEspa, QStringLiteral("_"));
    EXPECT_EQ(etat.tri, 0);
}

TEST(Reglages, UneLigneDeTriInconnueChoisitLaPremiereEntree) {
    EnvironnementFenetre environnement;
    // The sort text matches no entry, so the first one is chosen; an index of -1 would leave the
    // list with no sort selected.
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages()),
                                  {"%Num%", " 0 ", " 0 ", "_", " 0 ", "", "", "Tri au hasard"}));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(Etat(*fenetre).tri, 0);
}

TEST(Reglages, LaFermetureEcritLesHuitLignesEnWindows1252) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("Été %Num%"));
    Controle<QCheckBox>(*fenetre, "SansEspa")->setChecked(true);
    Controle<QLineEdit>(*fenetre, "RempEspa")->setText(QStringLiteral("-"));
    Controle<QLineEdit>(*fenetre, "TextRempla2")->setText(QStringLiteral("b"));
    Controle<QComboBox>(*fenetre, "cboTriFichiers")->setCurrentIndex(1);

    fenetre->close();

    // Compared byte by byte: É is C9 and é is E9 in Windows-1252, lines end with CR LF, and tick
    // boxes are written as " 0 " or " 1 " with a blank on each side. An empty text still takes its
    // line, here the sixth, since the place of a line is what tells its meaning.
    EXPECT_EQ(Octets(environnement.cheminReglages()),
              QByteArray("\xC9t\xE9 %Num%\r\n 0 \r\n 1 \r\n-\r\n 0 \r\n\r\nb\r\n"
                         "Tri par date/heure de clich\xE9 (JPG)\r\n"));
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

TEST(Reglages, DesCaracteresQueLeFichierNePeutGarderSontSignalesALaFermeture) {
    EnvironnementFenetre environnement;
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    // Ł, ź and the camera are outside Windows-1252; ó and é are in it. The camera is two UTF-16
    // units, so it becomes two question marks, while each lost letter becomes one.
    Controle<QComboBox>(*fenetre, "Combo1")->setEditText(QStringLiteral("Łódź Łeba %Num% 📷"));
    Controle<QLineEdit>(*fenetre, "TextRempla1")->setText(QStringLiteral("é"));

    fenetre->close();

    // Written all the same, with what Windows-1252 can hold.
    const QStringList lignes =
        LitFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages())).lignes;
    // Must hold before the lines are read by index.
    ASSERT_EQ(lignes.size(), 8);
    EXPECT_EQ(lignes[0], QStringLiteral("?ód? ?eba %Num% ??"));
    EXPECT_EQ(lignes[5], QStringLiteral("é"));
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    const MessageVu& message = environnement.dialogues.messages[0];
    EXPECT_EQ(message.icone, IconeMessage::Avertissement);
    // The lost characters close the message, each once; é and ó are kept and not named.
    EXPECT_TRUE(message.texte.endsWith(QStringLiteral(" :\r\nŁ ź 📷")))
        << message.texte.toStdString();
}

TEST(Reglages, UneCaseRestaureeSansBlancsEstRecriteAvecSesBlancs) {
    EnvironnementFenetre environnement;
    // Hand-written without blanks, and only two lines long. It reads as ticked, and saving puts
    // the value back in the usual form.
    ASSERT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages()),
                                  {"%Num%", "1"}));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    // Called directly, so the saving is tested without a close event.
    ASSERT_TRUE(fenetre->Form_Unload());
    EXPECT_EQ(
        LitFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages())).lignes.value(1),
        QStringLiteral(" 1 "));
}

TEST(Reglages, UnFichierImpossibleAEcrireEstSignaleEtLaFenetreSeFerme) {
    EnvironnementFenetre environnement;
    OptionsFenetre options = environnement.options();
    // A folder in the settings file's place: no one, not even root, can write it as a file.
    options.cheminReglages = environnement.chemin(QStringLiteral("photos"));
    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    // Shown first, so that the last check means the window was really closed; one never shown
    // would be invisible anyway.
    fenetre->show();

    // A true result means that the failed save did not hold the window open. The user is told,
    // once, and can leave.
    EXPECT_TRUE(fenetre->close());

    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Avertissement);
    EXPECT_TRUE(environnement.dialogues.messages[0].texte.startsWith(
        QStringLiteral("Les réglages n'ont pas pu être enregistrés")));
    EXPECT_FALSE(fenetre->isVisible());
}

// Every value read from the controls goes back to the same controls of another window unchanged.
TEST(Reglages, LesControlesEtLesReglagesSeCorrespondentDansLesDeuxSens) {
    EnvironnementFenetre environnement;
    auto source = CreeFenetrePrincipale(environnement.options());
    auto cible = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(source, nullptr);
    ASSERT_NE(cible, nullptr);
    // Gathers the controls by position, in the order of the fields of ControlesReglages. Several
    // neighbours have the same type, so a swapped pair would compile and send a value to the wrong
    // control.
    const auto controles = [](QWidget& fenetre) {
        return ControlesReglages{Controle<QComboBox>(fenetre, "Combo1"),
                                 Controle<QCheckBox>(fenetre, "SansAccent"),
                                 Controle<QCheckBox>(fenetre, "SansEspa"),
                                 Controle<QLineEdit>(fenetre, "RempEspa"),
                                 Controle<QCheckBox>(fenetre, "RemplTexte"),
                                 Controle<QLineEdit>(fenetre, "TextRempla1"),
                                 Controle<QLineEdit>(fenetre, "TextRempla2"),
                                 Controle<QComboBox>(fenetre, "cboTriFichiers"),
                                 Controle<QLineEdit>(fenetre, "Text1"),
                                 Controle<QCheckBox>(fenetre, "CreeFichierAnnul"),
                                 Controle<QCheckBox>(fenetre, "HeureLocaleVideos"),
                                 Controle<QSpinBox>(fenetre, "PremierNumero"),
                                 Controle<QComboBox>(fenetre, "cboExtension"),
                                 Controle<QComboBox>(fenetre, "cboSansDate"),
                                 Controle<QLineEdit>(fenetre, "DecalageCliche"),
                                 Controle<QLineEdit>(fenetre, "ModeleDecale"),
                                 Controle<QCheckBox>(fenetre, "FichiersAssocies")};
    };
    // The values are chosen away from the start-up ones, such as 95 against 1 for the first
    // number, so a setting that is forgotten on the way cannot pass by luck.
    ReglagesSauves voulus;
    voulus.modele = QStringLiteral("Été %Num%");
    voulus.sansAccent = true;
    voulus.sansEspa = true;
    voulus.rempEspa = QStringLiteral("-");
    voulus.remplTexte = true;
    voulus.textRempla1 = QStringLiteral("a");
    voulus.textRempla2 = QStringLiteral("b");
    voulus.tri = QStringLiteral("Tri par date/heure de création");
    voulus.filtre = QStringLiteral("*.jpg");
    voulus.fichierAnnulation = true;
    voulus.heureFilm = HeureFilm::Locale;
    voulus.premierNumero = 95;
    voulus.extension = CasseExtension::TelleQuelle;
    voulus.sansDate = PhotosSansDate::GarderNom;
    // In seconds: -3630 is one hour and 30 seconds back. The field holds it as signed text in
    // hours, minutes and seconds, so this also tests the sign and a seconds part that is not 0.
    voulus.decalageCliche = -3630;
    voulus.modeleDecale = QStringLiteral("K-1");
    voulus.fichiersAssocies = false;
    // The values go into the first window, are read back from it, go into the second and are read
    // again, so a fault in either direction shows in relus.
    AppliqueAuxControles(voulus, controles(*source));
    AppliqueAuxControles(LitControles(controles(*source)), controles(*cible));
    const ReglagesSauves relus = LitControles(controles(*cible));
    // Compares in one go the eight values kept in Kalvimbra.ini; the others have to be checked one
    // by one.
    EXPECT_EQ(LignesReglages(relus), LignesReglages(voulus));
    EXPECT_EQ(relus.filtre, voulus.filtre);
    EXPECT_EQ(relus.fichierAnnulation, voulus.fichierAnnulation);
    EXPECT_EQ(relus.heureFilm, HeureFilm::Locale);
    EXPECT_FALSE(relus.fichiersAssocies);
    // The same settings in the form used to build names. The values that decide a new name are
    // checked again here, as a field not copied would leave the window right and the names wrong.
    const ReglagesModele modele = ModeleDesReglages(relus);
    EXPECT_EQ(modele.heureFilm, HeureFilm::Locale);
    EXPECT_EQ(modele.Modele, voulus.modele);
    EXPECT_TRUE(modele.SansAccent && modele.SansEspa && modele.RemplTexte);
    // Three texts in one check: "-", "a" and "b" joined give "-ab", and a swap would change the
    // order.
    EXPECT_EQ(modele.RempEspa + modele.TextRempla1 + modele.TextRempla2, QStringLiteral("-ab"));
    EXPECT_EQ(modele.PremierNumero, 95);
    EXPECT_EQ(modele.Extension, CasseExtension::TelleQuelle);
    EXPECT_EQ(modele.SansDate, PhotosSansDate::GarderNom);
    EXPECT_EQ(modele.DecalageCliche, -3630);
    EXPECT_EQ(modele.ModeleDecale, QStringLiteral("K-1"));
}

// The last folder, the filter and the undo box come back at the next start, from the window's own
// file beside Kalvimbra.ini; Kalvimbra.ini keeps its eight lines.
class DerniereSession : public ::testing::Test {
protected:
    // One complete session: open the folder, change the filter and two tick boxes, close so that
    // all is saved. It uses EXPECT because the ASSERT macros return without a value, which a
    // function with a result does not allow. The caller may drop the returned window, as the files
    // are written by then.
    std::unique_ptr<frmPrincipal> ferme(const QString& dossier) {
        auto fenetre = CreeFenetrePrincipale(environnement.options());
        EXPECT_NE(fenetre, nullptr);
        EXPECT_TRUE(Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(dossier));
        Controle<QLineEdit>(*fenetre, "Text1")->setText(QStringLiteral("*.jpg;*.png"));
        Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->setChecked(true);
        Controle<QCheckBox>(*fenetre, "HeureLocaleVideos")->setChecked(true);
        fenetre->close();
        return fenetre;
    }
    EnvironnementFenetre environnement;
};

TEST_F(DerniereSession, LeDossierLeFiltreEtLaCaseDAnnulationReviennent) {
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    // A PNG beside the JPEG: the restored filter lets both through, which the count of 2 below
    // depends on.
    environnement.ajoutePhoto(QStringLiteral("b.png"), {8, 8}, "PNG");
    ferme(environnement.dossierPhotos());
    // The filter and the ticked boxes set by ferme() do not appear here: they belong to
    // Kalvimbra.conf.
    EXPECT_EQ(Octets(environnement.cheminReglages()),
              QByteArray("%DateCliche% %HeureCliche%\r\n 0 \r\n 0 \r\n_\r\n 0 \r\n\r\n\r\n"
                         "Tri par nom de fichier\r\n"));
    EXPECT_TRUE(QFile::exists(environnement.dossierDonnees() + "/Kalvimbra.conf"));

    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(Controle<ListeDossiers>(*fenetre, "Dir1")->dossier(),
              QDir::toNativeSeparators(environnement.dossierPhotos()));
    EXPECT_EQ(Controle<QLineEdit>(*fenetre, "Text1")->text(), QStringLiteral("*.jpg;*.png"));
    EXPECT_TRUE(Controle<QCheckBox>(*fenetre, "CreeFichierAnnul")->isChecked());
    EXPECT_TRUE(Controle<QCheckBox>(*fenetre, "HeureLocaleVideos")->isChecked());
    EXPECT_EQ(Controle<VueListeFichiers>(*fenetre, "File1")->count(), 2);
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

TEST_F(DerniereSession, LesOptionsDeNommageReviennentDeKalvimbraConf) {
    {
        // In a block of its own, so this window is closed and destroyed before the next one reads
        // the files.
        auto fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        EXPECT_EQ(Controle<QSpinBox>(*fenetre, "PremierNumero")->value(), 1);
        EXPECT_EQ(Controle<QComboBox>(*fenetre, "cboExtension")->currentText(), "en majuscules");
        EXPECT_EQ(Controle<QComboBox>(*fenetre, "cboSansDate")->currentText(),
                  "1er janvier 2000 à 00h00");
        EXPECT_EQ(Controle<QLineEdit>(*fenetre, "DecalageCliche")->text(), "+00:00:00");
        EXPECT_TRUE(Controle<QCheckBox>(*fenetre, "FichiersAssocies")->isChecked());
        Controle<QSpinBox>(*fenetre, "PremierNumero")->setValue(42);
        Controle<QCheckBox>(*fenetre, "FichiersAssocies")->setChecked(false);
        Controle<QComboBox>(*fenetre, "cboExtension")->setCurrentIndex(1);
        Controle<QComboBox>(*fenetre, "cboSansDate")->setCurrentIndex(1);
        // Typed short on purpose: "-1:30" means hours and minutes, and is saved and shown again in
        // full as "-01:30:00".
        Controle<QLineEdit>(*fenetre, "DecalageCliche")->setText("-1:30");
        Controle<QLineEdit>(*fenetre, "ModeleDecale")->setText("E-M10");
        fenetre->close();
    }
    // Kalvimbra.ini keeps its eight lines.
    EXPECT_EQ(Octets(environnement.cheminReglages()).count("\r\n"), 8);
    // Read directly to pin down the stored words. The choices are kept as fixed words such as
    // "minuscules" and "nom", not as an index or the text on screen, so a list can be reworded or
    // reordered without changing what a saved file means.
    QSettings fichier(environnement.dossierDonnees() + "/Kalvimbra.conf", QSettings::IniFormat);
    EXPECT_EQ(fichier.value("extension").toString(), "minuscules");
    EXPECT_EQ(fichier.value("photosSansDate").toString(), "nom");
    EXPECT_EQ(fichier.value("decalageCliche").toString(), "-01:30:00");
    EXPECT_EQ(fichier.value("fichiersAssocies").toString(), "false");

    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(Controle<QSpinBox>(*fenetre, "PremierNumero")->value(), 42);
    EXPECT_EQ(Controle<QComboBox>(*fenetre, "cboExtension")->currentText(), "en minuscules");
    EXPECT_EQ(Controle<QComboBox>(*fenetre, "cboSansDate")->currentText(),
              "la date écrite dans le nom du fichier, sinon la date de modification");
    EXPECT_EQ(Controle<QLineEdit>(*fenetre, "DecalageCliche")->text(), "-01:30:00");
    EXPECT_EQ(Controle<QLineEdit>(*fenetre, "ModeleDecale")->text(), "E-M10");
    EXPECT_FALSE(Controle<QCheckBox>(*fenetre, "FichiersAssocies")->isChecked());
}

TEST_F(DerniereSession, LaTailleEtLaPlaceDeLaFenetreReviennent) {
    {
        auto fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        fenetre->show();
        fenetre->setGeometry(20, 30, 700, 500);
        fenetre->close();
    }
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    fenetre->show();
    // Compared after show(), when the window has its final place and size.
    EXPECT_EQ(fenetre->geometry(), QRect(20, 30, 700, 500));
}

TEST_F(DerniereSession, UneHeureDeVideosInconnueGardeLeTempsUniversel) {
    ferme(environnement.dossierPhotos());
    const QString conf = environnement.dossierDonnees() + "/Kalvimbra.conf";
    {
        // The block matters: QSettings writes its changes at the latest when it is destroyed, so
        // the file is up to date before the window below reads it.
        QSettings fichier(conf, QSettings::IniFormat);
        EXPECT_EQ(fichier.value(QStringLiteral("heureVideos")).toString(), QStringLiteral("local"));
        // The capital makes it a different word from "local". An unknown value must leave the box
        // unticked and not be taken for the nearest match.
        fichier.setValue(QStringLiteral("heureVideos"), QStringLiteral("Local"));
    }
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_FALSE(Controle<QCheckBox>(*fenetre, "HeureLocaleVideos")->isChecked());
}

TEST_F(DerniereSession, UnDossierDisparuLaissePlaceAuDossierDeDepart) {
    const QString disparu = environnement.chemin(QStringLiteral("disparu"));
    // The folder has to exist while the first session saves it, and be gone before the second one
    // starts.
    ASSERT_TRUE(QDir().mkpath(disparu));
    ferme(disparu);
    ASSERT_TRUE(QDir(disparu).removeRecursively());

    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(Controle<ListeDossiers>(*fenetre, "Dir1")->dossier(),
              QDir::toNativeSeparators(environnement.options().dossierDepart));
    // Only the folder falls back to the start; the other saved values are still restored.
    EXPECT_EQ(Controle<QLineEdit>(*fenetre, "Text1")->text(), QStringLiteral("*.jpg;*.png"));
}

// A filter saved equal to the default of earlier versions was the default kept: it comes back as
// today's default; any other filter as it was.
TEST_F(DerniereSession, LAncienFiltreParDefautRevientCommeLeNouveau) {
    // Each pass saves the first text of the pair in one window and expects the second in the next.
    // The second pair also has several patterns but differs from the old default, so it must come
    // back untouched.
    for (const auto& [sauve, relu] :
         {std::pair{QString(AncienFiltreParDefaut), QString(FiltreParDefaut)},
          std::pair{QStringLiteral("*.jpg;*.jpeg"), QStringLiteral("*.jpg;*.jpeg")}}) {
        {
            auto fenetre = CreeFenetrePrincipale(environnement.options());
            ASSERT_NE(fenetre, nullptr);
            Controle<QLineEdit>(*fenetre, "Text1")->setText(sauve);
            fenetre->close();
        }
        auto fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        EXPECT_EQ(Controle<QLineEdit>(*fenetre, "Text1")->text(), relu);
    }
    // The new default is the old one with more patterns behind it, so the replacement adds file
    // types and takes none away.
    EXPECT_TRUE(QString(FiltreParDefaut).startsWith(AncienFiltreParDefaut + u';'));
}

// One line of the file and the state it should give; nom becomes the name of the case in the test
// output.
struct LigneCase {
    const char* nom;
    const char* ligne;
    bool cochee;
};

class LignesDeCase : public ::testing::TestWithParam<LigneCase> {};

TEST_P(LignesDeCase, SeulLeNombreUnCoche) {
    // The line is read as the number it starts with, and the box is ticked when that number is
    // exactly 1.
    EXPECT_EQ(CaseDepuisLigne(QString::fromUtf8(GetParam().ligne)), GetParam().cochee);
}

// Blanks or a tab in front, a leading zero and text behind do not matter: "01" and "1 oui" both
// read as 1. "11" is eleven, so looking at the first digit alone would be wrong, and "2" and "-1"
// show that a number other than 0 is not enough. No number at all counts as unticked.
INSTANTIATE_TEST_SUITE_P(
    Cas, LignesDeCase,
    ::testing::Values(LigneCase{"CommeEcrite", " 1 ", true}, LigneCase{"SansBlancs", "1", true},
                      LigneCase{"TabulationDevant", "\t1", true},
                      LigneCase{"ZeroDevant", "01", true}, LigneCase{"SuiviDeTexte", "1 oui", true},
                      LigneCase{"Zero", " 0 ", false}, LigneCase{"Deux", "2", false},
                      LigneCase{"MoinsUn", "-1", false}, LigneCase{"Vide", "", false},
                      LigneCase{"Texte", "vrai", false}, LigneCase{"Onze", "11", false}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Reglages, LeFichierEstDansLeDossierDuProgrammeQuandOnPeutYEcrire) {
    QTemporaryDir programme, configuration;
    // This data file beside the program is what makes the folder count as a portable copy. It is
    // left empty: its presence is enough.
    QFile modeles(programme.filePath(QStringLiteral("Modeles.dat")));
    ASSERT_TRUE(modeles.open(QIODevice::WriteOnly));
    modeles.close();
    EXPECT_EQ(CheminReglages(programme.path(), configuration.path()),
              programme.path() + "/Kalvimbra.ini");
    // A program folder that does not exist cannot hold the file, so the configuration folder is
    // used.
    const QString absent = programme.filePath(QStringLiteral("absent"));
    EXPECT_EQ(CheminReglages(absent, configuration.path()),
              configuration.path() + "/Kalvimbra.ini");
}

// An installed program, its data files elsewhere (/usr/bin and /usr/share/kalvimbra), keeps its
// settings in the user's folder even when its own folder can be written.
TEST(Reglages, UnProgrammeInstalleNEcritPasACoteDeLui) {
    // The same kind of writable folder as in the test above but without Modeles.dat, so being able
    // to write there does not decide the matter alone.
    QTemporaryDir programme, configuration;
    EXPECT_EQ(CheminReglages(programme.path(), configuration.path()),
              configuration.path() + "/Kalvimbra.ini");
}

} // namespace
} // namespace kalvimbra::test
