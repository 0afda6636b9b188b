// SPDX-License-Identifier: GPL-3.0-or-later
// One folder for a whole run: the folder is moved, and another made at its path, while the run
// asks a question or shows a message. The renames, the undo files and their lock stay in the
// folder the run opened first, its closing message says where that folder went, and the folder
// now at the path is left alone.

#include "engine/batch_rename.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "engine/rename_fixture.h"

#include "support/file_system_posix.h"
#include "support/folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::DialoguesFactices;
using test::Texte;

using test::kConfirmation;
using test::kEcraser;

using Contenus = std::map<QByteArray, QByteArray>;

// The moment of the run at which the folder moves.
enum class Moment { Confirmation, Ecrasement, MessageDeDate };

struct CasDeplacement {
    const char* nom;
    Moment moment;
    friend void PrintTo(const CasDeplacement& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class ReliabilityDossierDeplace : public testing::TestWithParam<CasDeplacement> {
protected:
    void SetUp() override {
        ASSERT_TRUE(racine_.isValid());
        ASSERT_TRUE(donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
        ASSERT_TRUE(QDir(racine_.path()).mkdir("photos"));
    }

    QString photos() const { return racine_.filePath("photos"); }
    QString deplace() const { return racine_.filePath("deplace"); }

    DemandeRenommage demande() const {
        DemandeRenommage d =
            test::Demande(photos(), ListeFichiers(CheminNatif::depuisTexte(photos()), "*.jpg"),
                          "<DC>_<N>", donnees_.filePath("Parametres.dat"));
        d.fichierAnnulation = true;
        return d;
    }

    // The folder moved away and another made at its path, holding files of the same names.
    void deplaceEtRemplace() {
        ASSERT_TRUE(QDir().rename(photos(), deplace()));
        ASSERT_TRUE(QDir(racine_.path()).mkdir("photos"));
        for (const char* nom : {"a.jpg", "b.jpg"})
            ASSERT_TRUE(test::EcritFichier(photos(), nom, "intrus"));
    }

    QTemporaryDir racine_;
    QTemporaryDir donnees_;
};

TEST_P(ReliabilityDossierDeplace, LeRenommageResteDansLeDossierOuvertEnPremier) {
    const Moment moment = GetParam().moment;
    // A month that does not exist: its message is shown at the file's rename.
    ASSERT_TRUE(test::EcritFichier(photos(), "a.jpg", test::JpegDate("2003:13:29 07:55:00")));
    ASSERT_TRUE(test::EcritFichier(photos(), "b.jpg", test::JpegDate("2003:11:29 07:55:00")));
    if (moment == Moment::Ecrasement) {
        ASSERT_TRUE(test::EcritFichier(photos(), NomAnnulationSh, "ancien script"));
        ASSERT_TRUE(test::EcritFichier(photos(), NomAnnulationBat, "ancien bat"));
    }
    const Contenus avant = test::EtatDossier(photos());

    const std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
    DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    bool deplaceFait = false;
    Resultat verrouDeplace;
    bool scriptALAncienChemin = true;
    dialogues.pendantDialogue = [&](const DialoguesFactices::Echange& echange) {
        const bool maintenant = moment == Moment::Confirmation ? echange.texte == kConfirmation
                                : moment == Moment::Ecrasement
                                    ? echange.texte == kEcraser
                                    : !echange.estQuestion && echange.icone == IconeMessage::Aucune;
        if (maintenant && !deplaceFait) {
            deplaceFait = true;
            deplaceEtRemplace();
        }
        // At the closing message the run still holds its undo files: in the moved folder.
        if (echange.icone == IconeMessage::Avertissement) {
            const std::unique_ptr<SystemeFichiers> autre = posix::NouveauSystemeFichiersLocal();
            autre->tiensFichier(CheminNatif::depuisTexte(deplace()),
                                NomNatif::depuisTexte(NomAnnulationSh), true, verrouDeplace);
            Resultat erreur;
            const auto ancien =
                autre->tiensFichier(CheminNatif::depuisTexte(photos()),
                                    NomNatif::depuisTexte(NomAnnulationSh), true, erreur);
            scriptALAncienChemin = !ancien || ancien->present();
        }
    };
    SansProgression progression;

    const ResultatRenommage resultat = RenommeFichiers(demande(), dialogues, progression, *systeme);

    ASSERT_TRUE(deplaceFait);
    EXPECT_EQ(test::EtatDossier(photos()), (Contenus{{"a.jpg", "intrus"}, {"b.jpg", "intrus"}}));
    // Every report line is a rename done in the moved folder.
    ASSERT_EQ(resultat.rapport.size(), 2);
    Contenus attendu = {{"a.jpg", avant.at("a.jpg")}, {"b.jpg", avant.at("b.jpg")}};
    Contenus apres = test::EtatDossier(deplace());
    for (const QString& ligne : resultat.rapport) {
        const QStringList noms = ligne.split(" -> ");
        ASSERT_EQ(noms.size(), 2) << ligne.toStdString();
        EXPECT_EQ(apres[noms[1].toUtf8()], attendu[noms[0].toUtf8()]) << ligne.toStdString();
        apres.erase(noms[1].toUtf8());
    }
    EXPECT_EQ(apres.count(NomAnnulationSh), 1u);
    EXPECT_EQ(apres.count(NomAnnulationBat), 1u);
    EXPECT_EQ(verrouDeplace.code, EWOULDBLOCK);
    EXPECT_FALSE(scriptALAncienChemin);

    const QString ici = QFileInfo(deplace()).canonicalFilePath();
    const QString script = ici + "/" + NomAnnulationSh;
    EXPECT_EQ(resultat.fichierAnnulation, script);
    EXPECT_EQ(resultat.dossierDeplace, CheminNatif::depuisTexte(ici));
    ASSERT_FALSE(dialogues.messages().empty());
    EXPECT_EQ(dialogues.messages().back(),
              Texte("Deux fichiers permettant d'annuler le renommage ont été créés dans le "
                    "répertoire des photos.\r\nSur ce système, lancez '") +
                  script +
                  Texte("' ; sous Windows, Annuler renommage.bat.\r\nLe dossier des "
                        "photos a été déplacé pendant le renommage : il se trouve "
                        "maintenant à ") +
                  ici + ".");
    EXPECT_EQ(dialogues.iconesMessages().back(), IconeMessage::Avertissement);

    // The way back, from where the folder is now.
    QByteArray sortie;
    EXPECT_EQ(test::LanceScriptSh(script, sortie), 0) << sortie.constData();
    EXPECT_EQ(test::EtatDossier(deplace()), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ReliabilityDossierDeplace,
    testing::Values(CasDeplacement{"PendantLaConfirmation", Moment::Confirmation},
                    CasDeplacement{"PendantLaQuestionDEcrasement", Moment::Ecrasement},
                    CasDeplacement{"PendantUnMessageDeDate", Moment::MessageDeDate}),
    [](const auto& info) { return std::string(info.param.nom); });

// Removed while the overwrite question waits (its files first, then itself), with another folder
// made at its path: the run finds no folder, renames nothing, and the new folder is left alone.
TEST_F(ReliabilityDossierDeplace, SupprimePendantLaQuestionRienNEstRenomme) {
    for (const char* nom : {"a.jpg", "b.jpg", NomAnnulationSh, NomAnnulationBat})
        ASSERT_TRUE(test::EcritFichier(photos(), nom, "photo"));
    const std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
    DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    dialogues.pendantDialogue = [&](const DialoguesFactices::Echange& echange) {
        if (echange.texte != kEcraser)
            return;
        ASSERT_TRUE(QDir(photos()).removeRecursively());
        ASSERT_TRUE(QDir(racine_.path()).mkdir("photos"));
        for (const char* nom : {"a.jpg", "b.jpg"})
            ASSERT_TRUE(test::EcritFichier(photos(), nom, "intrus"));
    };
    SansProgression progression;

    const ResultatRenommage resultat = RenommeFichiers(demande(), dialogues, progression, *systeme);

    EXPECT_FALSE(resultat.lance);
    EXPECT_TRUE(resultat.rapport.isEmpty());
    EXPECT_EQ(dialogues.messages(),
              std::vector<QString>{Texte("Impossible de lire le dossier ") + photos() +
                                   Texte(" : fichier introuvable.")});
    EXPECT_EQ(test::EtatDossier(photos()), (Contenus{{"a.jpg", "intrus"}, {"b.jpg", "intrus"}}));
}

// Removed once its names were read (at a shot-date message): every file is not found, the end
// says why, and the folder made at its path is left alone.
TEST_F(ReliabilityDossierDeplace, SupprimePendantLeRenommageChaqueFichierEstIntrouvable) {
    ASSERT_TRUE(test::EcritFichier(photos(), "a.jpg", test::JpegDate("2003:13:29 07:55:00")));
    ASSERT_TRUE(test::EcritFichier(photos(), "b.jpg", "photo"));
    const std::unique_ptr<SystemeFichiers> systeme = posix::NouveauSystemeFichiersLocal();
    DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    bool supprime = false;
    dialogues.pendantDialogue = [&](const DialoguesFactices::Echange& echange) {
        if (echange.estQuestion || echange.icone != IconeMessage::Aucune || supprime)
            return;
        supprime = true;
        ASSERT_TRUE(QDir(photos()).removeRecursively());
        ASSERT_TRUE(QDir(racine_.path()).mkdir("autre"));
        ASSERT_TRUE(test::EcritFichier(racine_.filePath("autre"), "a.jpg", "intrus"));
        ASSERT_TRUE(QDir().rename(racine_.filePath("autre"), photos()));
    };
    SansProgression progression;
    DemandeRenommage d = demande();
    d.fichierAnnulation = false;

    const ResultatRenommage resultat = RenommeFichiers(d, dialogues, progression, *systeme);

    EXPECT_EQ(resultat.rapport, (QStringList{"a.jpg non trouvé !", "b.jpg non trouvé !"}));
    ASSERT_FALSE(dialogues.messages().empty());
    EXPECT_EQ(dialogues.messages().back(),
              Texte("Le dossier des photos a été supprimé pendant le renommage."));
    EXPECT_EQ(test::EtatDossier(photos()), (Contenus{{"a.jpg", "intrus"}}));
}

} // namespace
} // namespace kalvimbra
