// SPDX-License-Identifier: GPL-3.0-or-later
// The life of a run's undo files: made only at the first rename, held under a lock for the whole
// run, never replaced before every check has passed, never renamed; the name length that the
// file system takes, the same in the dry run and in the run; the empty file that reserves a new
// name, registered before it is made.

#include "engine/batch_rename.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"
#include "common/fake_rename_run.h"
#include "common/folder_snapshot.h"
#include "engine/rename_fixture.h"

#include "common/file_system_relay.h"
#include "support/file_system_posix.h"
#include "support/folder_listing.h"
#include "support/system_reason.h"

#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

namespace kalvimbra {
namespace {

using test::DialoguesFactices;
using test::OperationFichier;
using test::ProgressionFactice;
using test::SystemeFichiersFactice;
using test::Texte;

const QString kDossier = test::kDossierFactice;
const NomNatif kBat = NomNatif::depuisTexte(NomAnnulationBat);
const NomNatif kSh = NomNatif::depuisTexte(NomAnnulationSh);
using test::kEcraser;

QString AutreRenommage(const QString& chemin) {
    return Texte("Un autre renommage ou une annulation est en cours dans ce dossier : il tient "
                 "le fichier ") +
           chemin +
           Texte(".\r\nRien n'a été renommé ; relancez le renommage quand il sera "
                 "terminé.");
}

// Runs the POSIX script of `dossier` as a user would; its exit status, its output in `sortie`.
int LanceScript(const QString& dossier, QByteArray& sortie) {
    return test::LanceScriptSh(dossier + "/" + NomAnnulationSh, sortie);
}

class ReliabilityAnnulation : public test::RenommageEnMemoire {
protected:
    void anciensFichiersAnnulation() {
        systeme_.ajouteFichier(kDossier, kSh, "ancien script");
        systeme_.ajouteFichier(kDossier, kBat, "ancien bat");
    }

    DemandeRenommage demande(const QString& modele = "<N>", bool annulation = true) const {
        return demandeDe(modele, annulation);
    }
};

// --- The name length of the file system ---

// The dry run refuses what the run refuses, with the same line, and the run does not even try.
TEST_F(ReliabilityAnnulation, NomTropLongRefuseParLaSimulationCommeParLeRenommage) {
    systeme_.longueurMaximale = 20;
    fichiers({"aaaaaaaaaaaaaaa.jpg", "bbbbbbbbbbbbbbbb.jpg"}); // new names of 20 and 21 bytes
    DemandeRenommage simulation = demande("<NOM>x");
    simulation.simulation = true;

    const ResultatRenommage simule = lance(simulation);
    const ResultatRenommage reel = lance(demande("<NOM>x"));

    const QStringList attendu = {"aaaaaaaaaaaaaaa.jpg -> aaaaaaaaaaaaaaax.JPG",
                                 Texte("bbbbbbbbbbbbbbbb.jpg n'a pas pu être renommé : ") +
                                     RaisonSysteme(ENAMETOOLONG)};
    EXPECT_EQ(simule.rapport, attendu);
    EXPECT_EQ(reel.rapport, attendu);
    EXPECT_EQ(reel.fichiers[1].issue, IssueFichier::Refuse);
    EXPECT_EQ(systeme_.appels("renomme bbbb"), 0);
    EXPECT_EQ(sh().count("\nrenomme "), 1);
}

// --- A run that renames nothing ---

TEST_F(ReliabilityAnnulation, RenommageSansEffetLaisseLesFichiersPrecedents) {
    fichiers({"1.JPG", "2.JPG"}); // already as the template gives them
    anciensFichiersAnnulation();

    const ResultatRenommage resultat = lance(demande());

    EXPECT_EQ(resultat.rapport,
              (QStringList{Texte("1 déjà selon le modèle."), Texte("2 déjà selon le modèle.")}));
    EXPECT_EQ(dialogues_.questions().size(), 2u) << "the overwrite question is still asked";
    EXPECT_EQ(sh(), "ancien script");
    EXPECT_EQ(bat(), "ancien bat");
    EXPECT_TRUE(dialogues_.messages().empty()) << "no undo file to announce";
    EXPECT_TRUE(resultat.fichierAnnulation.isEmpty());
    EXPECT_FALSE(resultat.annulationRemplacee);
    EXPECT_TRUE(systeme_.verrous.empty()) << "released at the end of the run";
}

// The files are made at the first rename, not before: the lines before it need none.
TEST_F(ReliabilityAnnulation, FichiersCreesAuPremierRenommage) {
    fichiers({"1.JPG", "b.jpg"});
    anciensFichiersAnnulation();
    bool faitsAuRenommage = false;
    systeme_.avantRenommage = [&](const QString&, const NomNatif&, const NomNatif&) {
        faitsAuRenommage = sh().startsWith(DebutAnnulationSh());
    };

    const ResultatRenommage resultat = lance(demande());

    EXPECT_EQ(resultat.rapport, (QStringList{Texte("1 déjà selon le modèle."), "b.jpg -> 2.JPG"}));
    EXPECT_TRUE(faitsAuRenommage);
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '2.JPG' 'b.jpg'\n" + FinAnnulationSh());
    EXPECT_TRUE(resultat.annulationRemplacee);
    EXPECT_EQ(resultat.fichierAnnulation, kDossier + "/" + NomAnnulationSh);
}

// --- Nothing replaced before every check has passed ---

// The run refuses it before anything; the dry run, which touches no undo file, shows its plan.
TEST_F(ReliabilityAnnulation, DossierAuNomDuFichierBatLaisseLeScriptPrecedent) {
    fichiers({"a.jpg"});
    systeme_.ajouteFichier(kDossier, kSh, "ancien script");
    systeme_.ajouteDossier(kDossier, kBat);

    for (const bool simulation : {true, false}) {
        SCOPED_TRACE(simulation);
        dialogues_.efface();
        DemandeRenommage d = demande();
        d.simulation = simulation;

        const ResultatRenommage resultat = lance(d);

        EXPECT_EQ(resultat.lance, simulation);
        EXPECT_EQ(sh(), "ancien script");
        EXPECT_TRUE(systeme_.contient(kDossier, {"a.jpg"}));
        EXPECT_EQ(systeme_.appels("renomme"), 0);
        EXPECT_EQ(systeme_.appels("tiens") == 0, simulation) << "a dry run takes no lock";
        if (simulation) {
            EXPECT_TRUE(dialogues_.echanges().empty());
            EXPECT_EQ(resultat.rapport, QStringList{"a.jpg -> 1.JPG"});
            continue;
        }
        EXPECT_EQ(dialogues_.messages(),
                  std::vector<QString>{Texte("Impossible de créer le fichier /photos/") +
                                       NomAnnulationBat + Texte(" : un dossier porte ce nom.")});
    }
}

// --- Undo files are never renamed ---

struct CasListeAvecAnnulation {
    const char* nom;
    bool annulation;
    const char* raison;

    friend void PrintTo(const CasListeAvecAnnulation& cas, std::ostream* sortie) {
        *sortie << cas.nom;
    }
};

class ReliabilityFichiersAnnulationListes
    : public ReliabilityAnnulation,
      public testing::WithParamInterface<CasListeAvecAnnulation> {};

TEST_P(ReliabilityFichiersAnnulationListes, GardentLeurNom) {
    systeme_.ajouteFichier(kDossier, kSh, "ancien script");
    systeme_.ajouteFichier(kDossier, kBat, "ancien bat");
    listes_ = {{"a.jpg"}, kBat, kSh};
    systeme_.ajouteFichier(kDossier, QStringLiteral("a.jpg"), "photo");

    const ResultatRenommage resultat = lance(demande("<NOM>r", GetParam().annulation));

    const QString refus = Texte(" n'a pas pu être renommé : ") + Texte(GetParam().raison);
    EXPECT_EQ(resultat.rapport,
              (QStringList{"a.jpg -> ar.JPG", NomAnnulationBat + refus, NomAnnulationSh + refus}));
    EXPECT_TRUE(systeme_.contient(kDossier, kSh));
    EXPECT_TRUE(systeme_.contient(kDossier, kBat));
    if (!GetParam().annulation) {
        EXPECT_EQ(sh(), "ancien script");
        EXPECT_EQ(bat(), "ancien bat");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ReliabilityFichiersAnnulationListes,
    testing::Values(CasListeAvecAnnulation{"SansAnnulation", false,
                                           "c'est un fichier d'annulation d'un renommage "
                                           "précédent"},
                    CasListeAvecAnnulation{"AvecAnnulation", true,
                                           "c'est un fichier d'annulation de ce renommage"}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- A lock for the whole run ---

// Another run holds the undo files: this one asks nothing more, changes nothing and says why,
// whether it would write undo files or not. A dry run takes no lock: it shows its plan.
TEST_F(ReliabilityAnnulation, FichiersTenusParUnAutreRenommageRienNEstFait) {
    fichiers({"a.jpg", "b.jpg"});
    anciensFichiersAnnulation();
    Resultat erreur;
    const auto autreRun =
        systeme_.tiensFichier(CheminNatif::depuisTexte(kDossier), kSh, true, erreur);
    ASSERT_TRUE(autreRun);

    for (const auto& [annulation, simulation] :
         {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
        SCOPED_TRACE(annulation);
        SCOPED_TRACE(simulation);
        dialogues_.efface();
        DemandeRenommage d = demande("<N>", annulation);
        d.simulation = simulation;
        const ResultatRenommage resultat = lance(d);

        EXPECT_EQ(resultat.lance, simulation);
        EXPECT_EQ(dialogues_.questions().size(), simulation ? 0u : 1u) << "the confirmation";
        EXPECT_EQ(dialogues_.messages(),
                  simulation ? std::vector<QString>{}
                             : std::vector<QString>{AutreRenommage("/photos/" + kSh.texte())});
        EXPECT_EQ(resultat.rapport.size(), simulation ? 2 : 0);
        EXPECT_EQ(systeme_.appels("renomme"), 0);
        EXPECT_EQ(sh(), "ancien script");
    }
}

// The other run made its undo files after this one started (none were there then): this one
// stops at its first rename, before it.
class SystemeLuPendant : public SystemeFichiersRelais {
public:
    using SystemeFichiersRelais::SystemeFichiersRelais;
    std::function<void()> pendantLecture;

    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        if (pendantLecture)
            pendantLecture();
        return SystemeFichiersRelais::nomsDuDossier(dossier, erreur);
    }
};

TEST_F(ReliabilityAnnulation, FichiersCreesParUnAutreRenommageEntreTemps) {
    fichiers({"a.jpg"});
    std::unique_ptr<FichierTenu> autreRun;
    // The folder is read once the undo files are taken: the other run acts there.
    SystemeLuPendant systeme(systeme_);
    systeme.pendantLecture = [&] {
        Resultat erreur;
        autreRun = systeme_.tiensFichier(CheminNatif::depuisTexte(kDossier), kSh, true, erreur);
        ASSERT_TRUE(autreRun);
        const auto flux = autreRun->vide(true, erreur);
        ASSERT_TRUE(flux);
        flux->ajoute("script de l'autre run");
    };

    const ResultatRenommage resultat =
        RenommeFichiers(demande(), dialogues_, progression_, systeme);

    EXPECT_TRUE(resultat.interrompu);
    EXPECT_EQ(dialogues_.messages(),
              std::vector<QString>{AutreRenommage("/photos/" + kSh.texte())});
    EXPECT_EQ(systeme_.appels("renomme"), 0);
    EXPECT_EQ(sh(), "script de l'autre run");
    EXPECT_TRUE(systeme_.contient(kDossier, {"a.jpg"}));
}

// --- The reservation of a new name, on a file system without no-replace rename ---

// The reservation is registered before it is made: a run killed between the reservation and the
// rename leaves a script that removes the empty file and keeps the photo's name.
TEST_F(ReliabilityAnnulation, ReservationEnregistreeAvantDEtreFaite) {
    fichiers({"a.jpg", "b.jpg"});
    systeme_.avecReservation = true;
    bool enregistreeAvant = true;
    std::map<QByteArray, QByteArray> aLInterruption;
    systeme_.apresReservation = [&](const QString&, const NomNatif& nouveau) {
        if (nouveau.octets != "2.JPG")
            return;
        enregistreeAvant = sh().endsWith("reserve '2.JPG' 'b.jpg'\n");
        for (const NomNatif& nom : systeme_.noms(kDossier))
            aLInterruption[nom.octets] = systeme_.contenu(kDossier, nom);
    };

    const ResultatRenommage resultat = lance(demande());

    EXPECT_EQ(resultat.rapport, (QStringList{"a.jpg -> 1.JPG", "b.jpg -> 2.JPG"}));
    EXPECT_TRUE(enregistreeAvant);
    EXPECT_EQ(aLInterruption["2.JPG"], "") << "the reservation is an empty file";

    // What a kill at that instant leaves, on a real disk: the script takes it all back.
    QTemporaryDir disque;
    for (const auto& [nom, contenu] : aLInterruption)
        ASSERT_TRUE(test::EcritFichier(disque.path(), nom, contenu));
    QByteArray sortie;
    EXPECT_EQ(LanceScript(disque.path(), sortie), 0) << sortie.constData();
    EXPECT_EQ(
        test::EtatDossier(disque.path()),
        (std::map<QByteArray, QByteArray>{{"a.jpg", "contenu a.jpg"}, {"b.jpg", "contenu b.jpg"}}));
}

// A rename that fails after its reservation was registered forgets the rename; the reservation
// stays registered (the script removes only a placeholder never filled).
TEST_F(ReliabilityAnnulation, RenommageRefuseOublieLeRenommageGardeLaReservation) {
    fichiers({"a.jpg", "b.jpg"});
    systeme_.avecReservation = true;
    systeme_.injecteEchec(OperationFichier::Reserve, EchecSysteme(EACCES), NomNatif{"1.JPG"});

    const ResultatRenommage resultat = lance(demande());

    EXPECT_EQ(resultat.rapport,
              (QStringList{"a.jpg" + Texte(" n'a pas pu être renommé : ") + RaisonSysteme(EACCES),
                           "b.jpg -> 2.JPG"}));
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n" +
                        "reserve '1.JPG' 'a.jpg'\n" + OubliDerniereLigneSh() +
                        "renomme '2.JPG' 'b.jpg'\n" + "reserve '2.JPG' 'b.jpg'\n" +
                        FinAnnulationSh());
}

// The registration cannot be written: no reservation is made, the run stops.
TEST_F(ReliabilityAnnulation, ReservationNonEnregistreeNEstPasFaite) {
    fichiers({"a.jpg", "b.jpg"});
    systeme_.avecReservation = true;
    systeme_.injecteEchec(OperationFichier::Ajoute, EchecSysteme(ENOSPC), kSh, 1, 2);

    const ResultatRenommage resultat = lance(demande());

    EXPECT_TRUE(resultat.interrompu);
    EXPECT_EQ(systeme_.appels("reserve "), 0);
    EXPECT_TRUE(systeme_.contient(kDossier, {"a.jpg"}));
    EXPECT_FALSE(systeme_.contient(kDossier, {"1.JPG"}));
    ASSERT_EQ(resultat.rapport.size(), 1u);
    EXPECT_TRUE(resultat.rapport[0].startsWith(
        Texte("a.jpg n'a pas pu être renommé : le fichier d'annulation n'a pas pu être écrit")));
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n" + OubliDerniereLigneSh());
}

// A later run finds the empty file of a killed run's reservation and says so; a dry run, which
// does not open the undo files, gives the same report and says nothing.
TEST_F(ReliabilityAnnulation, ReservationLaisseeSignaleeParLeRenommageSuivant) {
    fichiers({"a'b.jpg"});
    systeme_.ajouteFichier(kDossier, QStringLiteral("1.JPG"), "");
    systeme_.ajouteFichier(kDossier, kSh,
                           DebutAnnulationSh() + "renomme '1.JPG' 'a'\\''b.jpg'\n" +
                               "reserve '1.JPG' 'a'\\''b.jpg'\n");
    const QString avertissement = Texte(
        "Un renommage interrompu a laissé le fichier vide « 1.JPG », qui réservait ce nom pour le "
        "fichier « a'b.jpg » : ce fichier porte toujours son nom. « Annuler renommage.sh » "
        "retire le fichier vide.");

    for (const bool simulation : {true, false}) {
        SCOPED_TRACE(simulation);
        dialogues_.efface();
        DemandeRenommage d = demande("<N>", false);
        d.simulation = simulation;

        const ResultatRenommage resultat = lance(d);

        EXPECT_EQ(dialogues_.messages(),
                  simulation ? std::vector<QString>{} : std::vector<QString>{avertissement});
        EXPECT_EQ(dialogues_.iconesMessages(),
                  simulation ? std::vector<IconeMessage>{}
                             : std::vector<IconeMessage>{IconeMessage::Avertissement});
        EXPECT_EQ(resultat.rapport, QStringList{Texte("1 existe déjà !")});
    }
}

// A name with a newline, registered with the newline written '"$nl"', is signalled; the same name
// between quotes with a raw newline is a line the program never writes: the one strict reader
// stops there, as `kalvimbra-cli undo` does, and signals nothing it did not read.
TEST_F(ReliabilityAnnulation, ReservationAuNomAvecRetourALaLigneSignalee) {
    fichiers({"a\nb.jpg"});
    systeme_.ajouteFichier(kDossier, QStringLiteral("1.JPG"), "");
    for (const auto& [cite, signalee] : {std::pair{QByteArray("'a'\"$nl\"'b.jpg'"), true},
                                         std::pair{QByteArray("'a\nb.jpg'"), false}}) {
        SCOPED_TRACE(cite.constData());
        dialogues_.efface();
        systeme_.ajouteFichier(kDossier, kSh,
                               DebutAnnulationSh() + "reserve '1.JPG' " + cite + "\n");
        DemandeRenommage d = demande("<N>", false);

        lance(d);

        ASSERT_EQ(dialogues_.messages().size(), signalee ? 1u : 0u);
        if (signalee) {
            EXPECT_TRUE(dialogues_.messages()[0].contains(Texte("« a\nb.jpg »")));
        }
    }
}

// Filled, or whose photo moved onto it (the old name gone), or in the script of a run that went
// to its end: nothing to say.
TEST_F(ReliabilityAnnulation, ReservationRemplieOuTermineePasSignalee) {
    fichiers({"a.jpg", "b.jpg"});
    systeme_.ajouteFichier(kDossier, QStringLiteral("1.JPG"), "");
    systeme_.ajouteFichier(kDossier, QStringLiteral("2.JPG"), "une photo");
    systeme_.ajouteFichier(kDossier, QStringLiteral("3.JPG"), "");
    const QByteArray lignes = DebutAnnulationSh() + "renomme '2.JPG' 'b.jpg'\n" +
                              "reserve '2.JPG' 'b.jpg'\n" + "renomme '3.JPG' 'z.jpg'\n" +
                              "reserve '3.JPG' 'z.jpg'\n";
    systeme_.ajouteFichier(kDossier, kSh, lignes);
    DemandeRenommage d = demande("<N>", false);
    d.simulation = true;

    lance(d);
    systeme_.ajouteFichier(kDossier, kSh,
                           lignes + "renomme '1.JPG' 'a.jpg'\nreserve '1.JPG' 'a.jpg'\n" +
                               FinAnnulationSh());
    lance(d);

    EXPECT_TRUE(dialogues_.messages().empty());
}

// --- Two runs at once on one folder, on the real disk ---

// The machine's file system of a run of its own, which starts the other run (in another thread,
// with its own file system object) at its first rename, unless started before, and waits for it
// to end.
class SystemeAvecAutreRun : public SystemeFichiersRelais {
public:
    explicit SystemeAvecAutreRun(SystemeFichiers& local) : SystemeFichiersRelais(local) {}
    std::function<void()> autreRun;

    void lanceAutreRun() {
        if (autreRun)
            std::thread(std::exchange(autreRun, nullptr)).join();
    }

    Resultat renommeSansEcraser(const CheminNatif& d, const NomNatif& a, const NomNatif& n,
                                const AvantReservation& reservation = {}) override {
        lanceAutreRun();
        return SystemeFichiersRelais::renommeSansEcraser(d, a, n, reservation);
    }
};

struct CasDeuxRuns {
    const char* nom;
    bool scriptPrecedent; // undo files of an earlier run are there when the first run starts
    bool secondAvecAnnulation;
    bool pendantLaQuestion; // the second run starts while the first asks to replace its files

    friend void PrintTo(const CasDeuxRuns& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class ReliabilityDeuxRuns : public testing::TestWithParam<CasDeuxRuns> {};

TEST_P(ReliabilityDeuxRuns, LeSecondRefuseEtLePremierGardeSonChemin) {
    QTemporaryDir photos;
    QTemporaryDir donnees;
    ASSERT_TRUE(test::EcritCatalogue(donnees.filePath("Parametres.dat")));
    for (const char* nom : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(test::EcritFichier(photos.path(), nom, QByteArray("photo ") + nom));
    if (GetParam().scriptPrecedent) {
        ASSERT_TRUE(test::EcritFichier(photos.path(), NomAnnulationSh, "ancien script"));
        ASSERT_TRUE(test::EcritFichier(photos.path(), NomAnnulationBat, "ancien bat"));
    }
    const auto demandeDe = [&](const QString& modele) {
        DemandeRenommage d = test::Demande(
            photos.path(), ListeFichiers(CheminNatif::depuisTexte(photos.path()), "*.jpg"), modele,
            donnees.filePath("Parametres.dat"));
        d.fichierAnnulation = true;
        return d;
    };

    ResultatRenommage second;
    std::vector<QString> messagesDuSecond;
    const std::unique_ptr<SystemeFichiers> local = posix::NouveauSystemeFichiersLocal();
    SystemeAvecAutreRun systeme(*local);
    systeme.autreRun = [&] {
        const std::unique_ptr<SystemeFichiers> sien = posix::NouveauSystemeFichiersLocal();
        DialoguesFactices dialogues;
        dialogues.reponseParDefaut = true;
        SansProgression progression;
        DemandeRenommage d = demandeDe("<NOM>_x");
        d.fichierAnnulation = GetParam().secondAvecAnnulation;
        second = RenommeFichiers(d, dialogues, progression, *sien);
        messagesDuSecond = dialogues.messages();
    };
    DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    if (GetParam().pendantLaQuestion) {
        dialogues.pendantDialogue = [&](const DialoguesFactices::Echange& echange) {
            if (echange.texte == kEcraser)
                systeme.lanceAutreRun();
        };
    }
    SansProgression progression;

    const ResultatRenommage premier =
        RenommeFichiers(demandeDe("<N>"), dialogues, progression, systeme);

    EXPECT_FALSE(second.lance);
    EXPECT_TRUE(second.rapport.isEmpty());
    EXPECT_EQ(messagesDuSecond,
              std::vector<QString>{AutreRenommage(photos.path() + "/" + NomAnnulationSh)});
    EXPECT_EQ(premier.rapport, (QStringList{"a.jpg -> 1.JPG", "b.jpg -> 2.JPG", "c.jpg -> 3.JPG"}));
    QByteArray sortie;
    EXPECT_EQ(LanceScript(photos.path(), sortie), 0) << sortie.constData();
    EXPECT_EQ(test::EtatDossier(photos.path()),
              (std::map<QByteArray, QByteArray>{
                  {"a.jpg", "photo a.jpg"}, {"b.jpg", "photo b.jpg"}, {"c.jpg", "photo c.jpg"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ReliabilityDeuxRuns,
    testing::Values(CasDeuxRuns{"ScriptPrecedentTenuDesLeDebut", true, true, true},
                    CasDeuxRuns{"ScriptPrecedentViderNeLacheRien", true, true, false},
                    CasDeuxRuns{"ScriptCreeAuPremierRenommage", false, true, false},
                    CasDeuxRuns{"SecondSansAnnulation", false, false, false}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- The reservation on the real disk ---

// Where the file system allows neither no-replace rename nor hard links (forced here), the
// script of the run registers each reservation just before its rename registration is needed.
TEST(ReliabilityReservationDisque, ChaqueReservationEstEnregistree) {
    QTemporaryDir photos;
    QTemporaryDir donnees;
    ASSERT_TRUE(test::EcritCatalogue(donnees.filePath("Parametres.dat")));
    for (const char* nom : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(test::EcritFichier(photos.path(), nom, QByteArray("photo ") + nom));
    const std::unique_ptr<SystemeFichiers> systeme =
        posix::NouveauSystemeFichiersLocal(posix::EtapeRenommage::Reservation);
    DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    SansProgression progression;
    DemandeRenommage d =
        test::Demande(photos.path(), ListeFichiers(CheminNatif::depuisTexte(photos.path()), "*"),
                      "<N>", donnees.filePath("Parametres.dat"));
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = RenommeFichiers(d, dialogues, progression, *systeme);

    EXPECT_EQ(resultat.rapport, (QStringList{"a.jpg -> 1.JPG", "b.jpg -> 2.JPG"}));
    EXPECT_EQ(test::LitFichier(photos.path(), NomAnnulationSh),
              DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\nreserve '1.JPG' 'a.jpg'\n" +
                  "renomme '2.JPG' 'b.jpg'\nreserve '2.JPG' 'b.jpg'\n" + FinAnnulationSh());
    QByteArray sortie;
    EXPECT_EQ(LanceScript(photos.path(), sortie), 0) << sortie.constData();
    EXPECT_EQ(test::NomsDuDossierSur(photos.path()), (std::set<QByteArray>{"a.jpg", "b.jpg"}));
}

} // namespace
} // namespace kalvimbra
