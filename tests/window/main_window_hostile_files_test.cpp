// SPDX-License-Identifier: GPL-3.0-or-later
// The window meets a hostile outside world: Modeles.dat and Kalvimbra.ini of any bytes, a photo
// folder that disappears or cannot be read while it is shown, a picture cut in half. The window
// starts, stays usable, loses nothing and closes with eight good lines in Kalvimbra.ini.

#include "window/folder_controls.h"
#include "window_test_support.h"

#include "common/file_system_relay.h"
#include "support/text_file.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>

namespace kalvimbra::test {
namespace {

// Puts damaged data in front of the window and checks that it goes on working. The parameterised
// test writes the bytes of one CasDonnees before the window starts, uses an option and a folder,
// then unloads the window and counts the lines of the rewritten Kalvimbra.ini. The second fixture
// starts from a good folder of two photos and spoils it afterwards, by deletion, through a file
// system whose listing fails, or by cutting a picture. In both, the messages recorded by
// environnement.dialogues tell whether the user was interrupted, and with what.
bool EcritOctets(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

QByteArray Binaire() {
    QByteArray octets;
    // 37 is odd, so 256 consecutive steps reach each byte value once (0, 37, 74, ... 3 at i = 7):
    // the 1024 bytes hold every value four times, NUL, CR and LF included, and are the same on
    // each run.
    for (int i = 0; i < 1024; ++i)
        octets += char((i * 37) & 0xFF);
    return octets;
}

// An array and not a pointer, so that sizeof counts past the NULs: 18 bytes without the final one,
// where strlen would stop at 5. They form three lines, the middle one made of two NULs.
const char kAvecNul[] = "%Num%\0a\r\n\0\0\r\n%Nom%";

struct CasDonnees {
    const char* nom;
    QByteArray modeles;  // Modeles.dat
    // Null and empty differ: {} is null and no file is written, while "" is empty but not null and
    // gives a file of zero bytes.
    QByteArray reglages; // Kalvimbra.ini; none when null
    int entreesCombo1;   // -1: whatever the split gives
    // googletest finds this function by argument lookup and prints the short name in place of the
    // bytes, which run to a megabyte in some cases.
    friend void PrintTo(const CasDonnees& cas, std::ostream* flux) { *flux << cas.nom; }
};

class ReliabilityDonneesFenetre : public testing::TestWithParam<CasDonnees> {};

TEST_P(ReliabilityDonneesFenetre, DemarreRafraichitEtFermeAvecHuitLignes) {
    const CasDonnees& cas = GetParam();
    EnvironnementFenetre environnement;
    ASSERT_TRUE(EcritOctets(environnement.cheminModeles(), cas.modeles));
    if (!cas.reglages.isNull()) {
        ASSERT_TRUE(EcritOctets(environnement.cheminReglages(), cas.reglages));
    }
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));

    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);
    int rafraichissements = 0;
    // Connected once the window exists, so the refreshes emitted while it was being built are not
    // counted.
    QObject::connect(fenetre.get(), &frmPrincipal::exempleRafraichi, [&] { ++rafraichissements; });
    // An option set and cleared again: the example is refreshed with the restored template.
    auto* SansAccent = Controle<QCheckBox>(*fenetre, "SansAccent");
    SansAccent->click();
    SansAccent->click();
    ASSERT_TRUE(AttendQue([&] { return rafraichissements > 0; }));
    if (cas.entreesCombo1 >= 0) {
        EXPECT_EQ(Controle<QComboBox>(*fenetre, "Combo1")->count(), cas.entreesCombo1);
    }
    // Still usable: a folder opens and its file is previewed.
    ASSERT_TRUE(
        Controle<ListeDossiers>(*fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
    EXPECT_EQ(Controle<VueListeFichiers>(*fenetre, "File1")->count(), 1);

    // Called directly and not through close(), because its result tells whether the window agreed
    // to unload.
    ASSERT_TRUE(fenetre->Form_Unload());
    const LectureTexte relu =
        LitFichierTexte(CheminNatif::depuisTexte(environnement.cheminReglages()));
    ASSERT_TRUE(relu.ok);
    // The count does not depend on what was read: the cases with no file, three lines and twenty
    // lines all end with eight.
    EXPECT_EQ(relu.lignes.size(), 8);
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

// A last line without a line end still counts as an entry, and a line end after the last one adds
// none, hence 2 for the megabyte case and 3 for the CR and LF ones. Literals with NULs need an
// explicit length: the 20 is 8 + 5 + 4 + 3 bytes, line ends included. Each nom also becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, ReliabilityDonneesFenetre,
    testing::Values(
        CasDonnees{"ModelesVide", "", {}, 0}, CasDonnees{"ModelesBinaire", Binaire(), {}, -1},
        CasDonnees{
            "ModelesUneLigneDUnMegaoctet", QByteArray(1 << 20, 'm') + "%Num%\r\n%Nom%", {}, 2},
        CasDonnees{"ModelesAvecOctetsNul", QByteArray(kAvecNul, sizeof kAvecNul - 1), {}, 3},
        CasDonnees{"ModelesFinsCrSeules", "%Num%\r%Nom%\r%Num% %Nom%\r", {}, 3},
        CasDonnees{"ModelesFinsLfSeules", "%Num%\n%Nom%\n%Num% %Nom%\n", {}, 3},
        CasDonnees{"ReglagesVides", "%Num%\r\n", "", 1},
        CasDonnees{"ReglagesBinaires", "%Num%\r\n", Binaire(), 1},
        CasDonnees{"ReglagesUneLigneDUnMegaoctet", "%Num%\r\n",
                   "%Num%\r\n" + QByteArray(1 << 20, '1') + "\r\n1\r\n", 1},
        CasDonnees{"ReglagesAvecOctetsNul", "%Num%\r\n",
                   QByteArray("%N\0um%\r\n\0 1\r\n1\0\r\n\0\r\n", 20), 1},
        CasDonnees{"ReglagesFinsCrSeules", "%Num%\r\n", "%Nom%\r1\r0\r_\r1\ra\rb\rTri\r", 1},
        CasDonnees{"ReglagesTroisLignes", "%Num%\r\n", "%Nom%\r\n1\r\n1\r\n", 1},
        CasDonnees{"ReglagesVingtLignes", "%Num%\r\n", QByteArray("%Nom%\r\n").repeated(20), 1},
        CasDonnees{"ReglagesNombresHostiles", "%Num%\r\n",
                   "%Num%\r\n99999999999999999999\r\n-1\r\n_\r\n 0x1\r\n\r\n\r\n\r\n", 1}),
    [](const testing::TestParamInfo<CasDonnees>& info) { return std::string(info.param.nom); });

// The machine's file system, whose folder listing can be made to fail.
class SystemeDossierIllisible : public SystemeFichiersRelais {
public:
    SystemeDossierIllisible() : SystemeFichiersRelais(SystemeFichiersLocal()) {}
    // Starts false because demarre() needs a listing that works; a test sets it once the two files
    // are shown.
    bool illisible = false;

    std::vector<NomNatif> nomsDuDossier(const CheminNatif& d, Resultat& e) override {
        if (illisible) {
            // Only the listing is overridden, so it alone fails. The text given here is the one
            // the test looks for in the message.
            e = {EACCES, QStringLiteral("accès refusé")};
            return {};
        }
        return SystemeFichiersRelais::nomsDuDossier(d, e);
    }
};

class ReliabilityDossierFenetre : public testing::Test {
protected:
    void demarre() {
        environnement.ajoutePhoto(QStringLiteral("a.jpg"));
        environnement.ajoutePhoto(QStringLiteral("b.jpg"));
        OptionsFenetre options = environnement.options();
        options.systeme = &systeme;
        fenetre = CreeFenetrePrincipale(options);
        ASSERT_NE(fenetre, nullptr);
        // A fatal failure inside a helper ends only that helper; this macro makes demarre() stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(OuvreLesPhotos(*fenetre, environnement));
        File1 = Controle<VueListeFichiers>(*fenetre, "File1");
        ASSERT_EQ(File1->count(), 2);
        auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
        ASSERT_TRUE(AttendQue([Command1] { return Command1->isEnabled(); }));
    }
    QStringList rapport() { return Lignes(*Controle<QListWidget>(*fenetre, "List1")); }

    EnvironnementFenetre environnement;
    // The window is given a pointer to this object, so it must stay declared before fenetre, which
    // is then destroyed first.
    SystemeDossierIllisible systeme;
    std::unique_ptr<frmPrincipal> fenetre;
    VueListeFichiers* File1 = nullptr;
};

TEST_F(ReliabilityDossierFenetre, DossierDisparuPendantLAffichage) {
    demarre();
    ASSERT_TRUE(QDir(environnement.dossierPhotos()).removeRecursively());

    // The rename asked for while the list still shows the two files.
    auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");
    Command1->click();
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    // Only the start is compared: what follows the colon is the reason, whose wording is left
    // open.
    EXPECT_TRUE(environnement.dialogues.messages[0].texte.startsWith(
        "Impossible de lire le dossier " + environnement.dossierPhotos() + " : "))
        << environnement.dialogues.messages[0].texte.toStdString();
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Erreur);
    EXPECT_TRUE(rapport().isEmpty());
    // Then the preview of a file that is gone: no picture, the reason in the status line, and
    // no rename offered.
    File1->setCurrentRow(1);
    ASSERT_TRUE(AttendQue([Command1] { return !Command1->isEnabled(); }));
    EXPECT_TRUE(Controle<QLabel>(*fenetre, "Label2")
                    ->text()
                    .startsWith(QStringLiteral("Impossible de lire les dates du fichier")));

    // Neither the rename nor the preview may have created the folder again.
    EXPECT_FALSE(QFileInfo::exists(environnement.dossierPhotos()));
    EXPECT_TRUE(Controle<QLabel>(*fenetre, "Image1")->pixmap().isNull());
    ASSERT_TRUE(fenetre->Form_Unload());
}

TEST_F(ReliabilityDossierFenetre, DossierDevenuIllisible) {
    demarre();
    systeme.illisible = true;

    Controle<QPushButton>(*fenetre, "Command1")->click();

    // Looks at the last message and not at the number of them, unlike the test of the deleted
    // folder.
    ASSERT_FALSE(environnement.dialogues.messages.empty());
    EXPECT_TRUE(
        environnement.dialogues.messages.back().texte.contains(QStringLiteral("accès refusé")))
        << environnement.dialogues.messages.back().texte.toStdString();
    EXPECT_EQ(environnement.dialogues.messages.back().icone, IconeMessage::Erreur);
    EXPECT_TRUE(QFile::exists(environnement.dossierPhotos() + "/a.jpg"));
    EXPECT_TRUE(QFile::exists(environnement.dossierPhotos() + "/b.jpg"));
    // " -> " marks a file that was renamed, so no line may contain it; an empty report passes too.
    for (const QString& ligne : rapport())
        EXPECT_FALSE(ligne.contains(QStringLiteral(" -> "))) << ligne.toStdString();
}

// A JPEG cut in the middle of its image data: the preview shows what it can or nothing, and no
// message interrupts the browsing.
TEST_F(ReliabilityDossierFenetre, PhotoCoupeeEnDeux) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    // Also stops the test when Qt has no JPEG writer, as there would be no bytes to cut.
    ASSERT_TRUE(image.save(&tampon, "JPG"));
    const QByteArray jpeg = tampon.data();
    demarre();
    // Written after demarre(), so the file is already listed when its content is replaced; opening
    // it for writing drops the old bytes first.
    ASSERT_TRUE(EcritOctets(environnement.dossierPhotos() + "/b.jpg", jpeg.left(jpeg.size() / 2)));

    // The cut photo is shown, left and shown again, so that coming back to it is tried as well as
    // the first preview.
    File1->setCurrentRow(1);
    File1->setCurrentRow(0);
    File1->setCurrentRow(1);

    EXPECT_EQ(Controle<QLabel>(*fenetre, "NomAncien")->text(), QStringLiteral("b.jpg"));
    EXPECT_TRUE(environnement.dialogues.messages.empty());
}

} // namespace
} // namespace kalvimbra::test
