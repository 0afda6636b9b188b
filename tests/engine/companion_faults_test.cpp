// SPDX-License-Identifier: GPL-3.0-or-later
// A group of files associated when the disk changes under the run: a member removed or its new
// name taken between the plan and its rename, a refusal whose putting back fails too, a run
// killed in the middle of a group, an undo line that cannot be written and a way back refused. No
// group is left half renamed but by a putting back that the system refused, and the undo gives
// every file its name back in every case.

#include "engine/batch_rename.h"

#include "common/container_builder.h"
#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"
#include "common/file_system_relay.h"
#include "engine/rename_fixture.h"
#include "engine/undo_restore.h"
#include "support/system_reason.h"

#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::Texte;
using Etat = std::map<QByteArray, QByteArray>;

// The local file system, each rename first shown to `avant`, which may change the disk or
// answer in its place.
class SystemeSurveille : public SystemeFichiersRelais {
public:
    SystemeSurveille() : SystemeFichiersRelais(SystemeFichiersLocal()) {}
    std::function<std::optional<Resultat>(const NomNatif& ancien, const NomNatif& nouveau)> avant;

    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation = {}) override {
        if (avant) {
            if (const std::optional<Resultat> reponse = avant(ancien, nouveau))
                return *reponse;
        }
        return SystemeFichiersRelais::renommeSansEcraser(dossier, ancien, nouveau,
                                                         avantReservation);
    }
};

Etat Sans(Etat etat, const std::vector<QByteArray>& noms) {
    for (const QByteArray& nom : noms)
        etat.erase(nom);
    return etat;
}

class GroupeEnDanger : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(photos_.isValid() && donnees_.isValid() && copie_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(donnees_.filePath("Parametres.dat")));
        dialogues_.reponseParDefaut = true;
        test::ConstructeurExif exif;
        exif.ascii(test::Ifd::Exif, 0x9003, "2021:04:11 10:00:00");
        ecrit("IMG_0001.CR2", test::FichierTiff(exif));
        ecrit("IMG_0001.JPG", test::JpegDate("2021:04:11 10:00:00"));
        ecrit("IMG_0001.xmp", "<x:xmpmeta/>");
        ecrit("IMG_0002.JPG", test::JpegDate("2021:04:11 11:00:00"));
        avant_ = etat(photos_.path());
    }

    void ecrit(const QByteArray& nom, const QByteArray& contenu) {
        ASSERT_TRUE(test::EcritFichier(photos_.path(), nom, contenu));
    }

    static Etat etat(const QString& dossier) {
        return Sans(test::EtatDossier(dossier), {NomAnnulationSh, NomAnnulationBat});
    }

    ResultatRenommage lance() {
        DemandeRenommage demande = test::Demande(
            photos_.path(), test::Noms({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"}), "<N>",
            donnees_.filePath("Parametres.dat"));
        demande.fichierAnnulation = true;
        SansProgression progression;
        return RenommeFichiers(demande, dialogues_, progression, systeme_);
    }

    // The undo without a shell, on the run's folder.
    void annule() {
        const ResultatRestauration restauration =
            RestaureNoms(SystemeFichiersLocal(), CheminNatif::depuisTexte(photos_.path()), false);
        EXPECT_TRUE(restauration.tousRendus) << restauration.lignes.join('\n').toStdString();
    }

    QTemporaryDir photos_;
    QTemporaryDir donnees_;
    QTemporaryDir copie_;
    test::DialoguesFactices dialogues_;
    SystemeSurveille systeme_;
    Etat avant_;
};

const QString kCr2Remis = Texte("IMG_0001.CR2 a repris son nom : fichier associé à IMG_0001.JPG, "
                                "qui garde son nom");
const QString kXmpBloque = Texte("IMG_0001.xmp n'a pas pu être renommé : fichier associé à "
                                 "IMG_0001.JPG, qui garde son nom");

// Its members' lines say that the file they follow is gone.
TEST_F(GroupeEnDanger, UnMembreRetireEntreLePlanEtSonRenommageRemetLeGroupe) {
    systeme_.avant = [&](const NomNatif& ancien, const NomNatif&) -> std::optional<Resultat> {
        if (ancien.octets == "IMG_0001.JPG")
            std::filesystem::remove(photos_.filePath("IMG_0001.JPG").toStdString());
        return std::nullopt;
    };
    const ResultatRenommage resultat = lance();
    EXPECT_EQ(resultat.rapport,
              QStringList({Texte("IMG_0001.CR2 a repris son nom : fichier associé à "
                                 "IMG_0001.JPG, qui est introuvable"),
                           Texte("IMG_0001.JPG non trouvé !"),
                           Texte("IMG_0001.xmp n'a pas pu être renommé : fichier associé à "
                                 "IMG_0001.JPG, qui est introuvable"),
                           "IMG_0002.JPG -> 2.JPG"}));
    Etat attendu = Sans(avant_, {"IMG_0001.JPG", "IMG_0002.JPG"});
    attendu["2.JPG"] = avant_.at("IMG_0002.JPG");
    EXPECT_EQ(etat(photos_.path()), attendu);
    annule();
    EXPECT_EQ(etat(photos_.path()), Sans(avant_, {"IMG_0001.JPG"}));
}

TEST_F(GroupeEnDanger, UnNomPrisEntreLePlanEtLeRenommageRemetLeGroupe) {
    systeme_.avant = [&](const NomNatif& ancien, const NomNatif&) -> std::optional<Resultat> {
        if (ancien.octets == "IMG_0001.JPG") {
            EXPECT_TRUE(test::EcritFichier(photos_.path(), "1.JPG", "arrivé"));
        }
        return std::nullopt;
    };
    const ResultatRenommage resultat = lance();
    EXPECT_EQ(resultat.rapport, QStringList({kCr2Remis, Texte("1.JPG existe déjà !"), kXmpBloque,
                                             "IMG_0002.JPG -> 2.JPG"}));
    annule();
    Etat attendu = avant_;
    attendu["1.JPG"] = "arrivé";
    EXPECT_EQ(etat(photos_.path()), attendu);
}

// The system refuses the JPEG's rename, then the raw file's way back: the raw file keeps its new
// name, registered in the undo files, and the message says so.
TEST_F(GroupeEnDanger, UnRetourRefuseLaisseLeMembreRenommeEtAnnulable) {
    systeme_.avant = [&](const NomNatif& ancien, const NomNatif&) -> std::optional<Resultat> {
        if (ancien.octets == "IMG_0001.JPG" || ancien.octets == "1.CR2")
            return EchecSysteme(EACCES);
        return std::nullopt;
    };
    const ResultatRenommage resultat = lance();
    EXPECT_EQ(resultat.rapport,
              QStringList({"IMG_0001.CR2 -> 1.CR2",
                           Texte("IMG_0001.JPG n'a pas pu être renommé : ") + RaisonSysteme(EACCES),
                           kXmpBloque, "IMG_0002.JPG -> 2.JPG"}));
    ASSERT_FALSE(dialogues_.messages().empty());
    EXPECT_TRUE(dialogues_.messages().front().startsWith(
        Texte("Le fichier 1.CR2 n'a pas pu reprendre son nom IMG_0001.CR2 : ")));
    annule();
    EXPECT_EQ(etat(photos_.path()), avant_);
}

// A kill in the middle of a group: the folder and its undo files as they are at the JPEG's
// rename, once the raw file has its new name; both ways back give every name back.
TEST_F(GroupeEnDanger, UnArretBrutalPendantUnGroupeSAnnule) {
    namespace fs = std::filesystem;
    const fs::path instantane = fs::path(copie_.path().toStdString()) / "tue";
    const fs::path parScript = fs::path(copie_.path().toStdString()) / "script";
    systeme_.avant = [&](const NomNatif& ancien, const NomNatif&) -> std::optional<Resultat> {
        if (ancien.octets == "IMG_0001.JPG") {
            fs::copy(photos_.path().toStdString(), instantane);
            fs::copy(photos_.path().toStdString(), parScript);
        }
        return std::nullopt;
    };
    ASSERT_EQ(lance().rapport.size(), 4);
    const QString tue = QString::fromStdString(instantane.string());
    EXPECT_TRUE(etat(tue).contains("1.CR2"));
    const ResultatRestauration restauration =
        RestaureNoms(SystemeFichiersLocal(), CheminNatif::depuisTexte(tue), false);
    EXPECT_EQ(etat(tue), avant_) << restauration.lignes.join('\n').toStdString();

    QByteArray sortie;
    const QString script = QString::fromStdString(parScript.string());
    test::LanceScriptSh(script + "/" + NomAnnulationSh, sortie);
    EXPECT_EQ(etat(script), avant_) << sortie.data();
}

// The batch file refuses the main file's line and the main file cannot take its name back: it
// keeps its new name, the run stops at once, and its companion is not renamed after it.
TEST(GroupeSansLigneDAnnulation, UnRetourRefuseArreteLeGroupe) {
    QTemporaryDir donnees;
    ASSERT_TRUE(test::EcritCatalogue(donnees.filePath("Parametres.dat")));
    test::SystemeFichiersFactice systeme;
    systeme.ajouteFichier("/photos", NomNatif{"a.jpg"}, "photo");
    systeme.ajouteFichier("/photos", NomNatif{"a.xmp"}, "<x:xmpmeta/>");
    systeme.ajouteFichier("/photos", NomNatif{"b.jpg"}, "autre");
    systeme.injecteEchec(test::OperationFichier::Ajoute, EchecSysteme(ENOSPC),
                         NomNatif::depuisTexte(NomAnnulationBat), 1, 1);
    systeme.injecteEchec(test::OperationFichier::Renomme, EchecSysteme(EACCES), NomNatif{"1.JPG"});
    DemandeRenommage demande = test::Demande("/photos", test::Noms({"a.jpg", "b.jpg"}), "<N>",
                                             donnees.filePath("Parametres.dat"));
    demande.fichierAnnulation = true;
    test::DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    SansProgression progression;

    const ResultatRenommage resultat = RenommeFichiers(demande, dialogues, progression, systeme);

    EXPECT_EQ(resultat.rapport, QStringList{"a.jpg -> 1.JPG"});
    EXPECT_TRUE(
        systeme.existe(CheminNatif::depuisTexte(QStringLiteral("/photos")), NomNatif{"a.xmp"}));
    EXPECT_TRUE(
        systeme.existe(CheminNatif::depuisTexte(QStringLiteral("/photos")), NomNatif{"b.jpg"}));
    EXPECT_EQ(LigneArret(resultat), Texte("Renommage arrêté : 2 fichiers non traités."));
    ASSERT_FALSE(dialogues.messages().empty());
    EXPECT_TRUE(dialogues.messages().front().contains(
        Texte("Le fichier 1.JPG n'a pas pu reprendre son nom a.jpg : ") + RaisonSysteme(EACCES)));
}

} // namespace
} // namespace kalvimbra
