// SPDX-License-Identifier: GPL-3.0-or-later
// The rename command when the file system says no: refusals, a target that appears in a race,
// undo files that cannot be created or appended to, unreadable dates and catalogue, a stop
// asked between two files. Injected through the file-system interface (the tests run as root).

#include "engine/batch_rename.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/fake_file_system.h"
#include "common/fake_rename_run.h"
#include "common/folder_snapshot.h"
#include "engine/rename_fixture.h"

#include "common/file_system_relay.h"
#include "support/system_reason.h"

#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace kalvimbra {
namespace {

using test::DialoguesFactices;
using test::OperationFichier;
using test::ProgressionFactice;
using test::SystemeFichiersFactice;
using test::Texte;

const QString kDossier = test::kDossierFactice;
// The undo file names in native form, to compare with the folder's names and to aim injected
// failures at one of the two files.
const NomNatif kBat = NomNatif::depuisTexte(NomAnnulationBat);
const NomNatif kSh = NomNatif::depuisTexte(NomAnnulationSh);

// Expected texts take their reason from the function itself, so the checks don't depend on how the
// platform words an errno code.
QString Raison(int code) {
    return RaisonSysteme(code);
}

// The lines of the POSIX script between its header and its end.
QByteArrayList LignesSh(const QByteArray& script) {
    // The header is cut off by its length without being compared, so the script has to begin with
    // DebutAnnulationSh() for the rest to line up.
    QByteArray lignes = script.mid(DebutAnnulationSh().size());
    if (lignes.endsWith(FinAnnulationSh()))
        lignes.chop(FinAnnulationSh().size());
    // Without its last line feed, "x\ny\n" splits into x and y and not into a third, empty line.
    // An empty script still gives one empty line.
    lignes.chop(1);
    return lignes.split('\n');
}

class RenommageFactice : public test::RenommageEnMemoire {
protected:
    DemandeRenommage demande(bool annulation = true) const { return demandeDe("<N>", annulation); }

    // The undo files are left out, and the order is the one the fake file system gives; tests
    // compare it as it is.
    std::vector<QByteArray> nomsDuDossier() const {
        std::vector<QByteArray> noms;
        for (const NomNatif& nom : systeme_.noms(kDossier)) {
            if (!(nom == kBat) && !(nom == kSh))
                noms.push_back(nom.octets);
        }
        return noms;
    }

    // A multiset keeps equal contents apart, so a file copied or lost during the run changes the
    // result even when the names look right.
    std::multiset<QByteArray> contenusPhotos() const {
        std::multiset<QByteArray> contenus;
        for (const QByteArray& nom : nomsDuDossier())
            contenus.insert(systeme_.contenu(kDossier, {nom}));
        return contenus;
    }
};

TEST_F(RenommageFactice, RenommageRefuseSansLigneDAnnulationEtLaSuiteContinue) {
    fichiers({"a.jpg", "b.jpg"});
    const auto avant = contenusPhotos();
    // The failure is tied to the old name a.jpg, so the rename of b.jpg goes through.
    systeme_.injecteEchec(OperationFichier::Renomme, EchecSysteme(EACCES), NomNatif{"a.jpg"});

    const ResultatRenommage resultat = lance(demande());

    // A refused file uses up its number: b.jpg becomes 2.JPG although 1.JPG stays free.
    EXPECT_EQ(resultat.rapport,
              (QStringList{"a.jpg" + Texte(" n'a pas pu être renommé : ") + Raison(EACCES),
                           "b.jpg -> 2.JPG"}));
    EXPECT_EQ(resultat.fichiers[0].issue, IssueFichier::Refuse);
    // Registered before the rename, forgotten once it failed.
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n" + OubliDerniereLigneSh() +
                        "renomme '2.JPG' 'b.jpg'\n" + FinAnnulationSh());
    // The batch file bears no trace of a.jpg: its line is added after a successful rename, whereas
    // the script's line is written ahead and then taken back.
    EXPECT_EQ(bat(), DebutAnnulationBat() + "ren \"2.JPG\" \"b.jpg\"\r\n" + FinAnnulationBat());
    EXPECT_EQ(contenusPhotos(), avant);
    EXPECT_FALSE(resultat.interrompu);
}

// The plan counted on 2.JPG being renamed away; refused, it keeps its name, and the file that was
// to take that name is judged again and finds it taken.
TEST_F(RenommageFactice, UnRenommageRefuseGardeSonNomPourLesSuivants) {
    fichiers({"2.JPG", "a.jpg", "b.jpg"});
    systeme_.injecteEchec(OperationFichier::Renomme, EchecSysteme(EACCES), NomNatif{"2.JPG"});

    const ResultatRenommage resultat = lance(demande());

    EXPECT_EQ(resultat.rapport,
              (QStringList{"2.JPG" + Texte(" n'a pas pu être renommé : ") + Raison(EACCES),
                           Texte("2 existe déjà !"), "b.jpg -> 3.JPG"}));
    EXPECT_EQ(nomsDuDossier(), (std::vector<QByteArray>{"2.JPG", "3.JPG", "a.jpg"}));
    // a.jpg is not even tried: its name is known taken.
    EXPECT_EQ(LignesSh(sh()),
              (QByteArrayList{"renomme '1.JPG' '2.JPG'", "oublie", "renomme '3.JPG' 'b.jpg'"}));
}

// After the first rename that does not go as planned, each file is judged again against the
// folder's names as every rename before it left them, the planned ones included: a name one of
// them freed is free, a name one of them took is taken (and not even tried).
struct CasEcartTardif {
    const char* nom;
    std::vector<QByteArray> fichiers;
    QString modele;
    QByteArray refuse; // the file whose rename the system refuses
    QStringList rapport;
    QByteArrayList lignesSh;

    friend void PrintTo(const CasEcartTardif& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class EcartTardif : public RenommageFactice, public testing::WithParamInterface<CasEcartTardif> {};

TEST_P(EcartTardif, LesSuivantsSontJugesSurLesRenommagesFaits) {
    const CasEcartTardif& cas = GetParam();
    fichiers(cas.fichiers);
    systeme_.injecteEchec(OperationFichier::Renomme, EchecSysteme(EACCES), NomNatif{cas.refuse});

    const ResultatRenommage resultat = lance(demandeDe(cas.modele, true));

    QStringList attendu = cas.rapport;
    attendu.replaceInStrings("<refus>", Texte(" n'a pas pu être renommé : ") + Raison(EACCES));
    EXPECT_EQ(resultat.rapport, attendu);
    EXPECT_EQ(LignesSh(sh()), cas.lignesSh);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, EcartTardif,
    testing::Values(CasEcartTardif{"UnNomLibereAvant",
                                   {"3.JPG", "a.jpg", "b.jpg"},
                                   "<N>",
                                   "a.jpg",
                                   {"3.JPG -> 1.JPG", "a.jpg<refus>", "b.jpg -> 3.JPG"},
                                   {"renomme '1.JPG' '3.JPG'", "renomme '2.JPG' 'a.jpg'", "oublie",
                                    "renomme '3.JPG' 'b.jpg'"}},
                    CasEcartTardif{
                        "UnNomPrisAvant",
                        {"a.jpg", "b.png", "c.jpg"},
                        "Photo",
                        "b.png",
                        {"a.jpg -> Photo.JPG", "b.png<refus>", Texte("Photo existe déjà !")},
                        {"renomme 'Photo.JPG' 'a.jpg'", "renomme 'Photo.PNG' 'b.png'", "oublie"}}),
    [](const testing::TestParamInfo<CasEcartTardif>& info) { return std::string(info.param.nom); });

// Another program takes the new name between the check and the rename: nothing is replaced.
TEST_F(RenommageFactice, CibleApparueJusteAvantLeRenommage) {
    fichiers({"a.jpg", "b.jpg"});
    // The hook runs when the command has already found 1.JPG free, which is the moment of the
    // race. It is called for b.jpg as well, hence the test on the old name.
    systeme_.avantRenommage = [this](const QString&, const NomNatif& ancien, const NomNatif&) {
        if (ancien.octets == "a.jpg")
            systeme_.ajouteFichier(kDossier, QStringLiteral("1.JPG"), "intrus");
    };

    const ResultatRenommage resultat = lance(demande());

    // The line for a name already taken gives the new name without its extension, so 1.JPG shows
    // as "1".
    EXPECT_EQ(resultat.rapport, (QStringList{Texte("1 existe déjà !"), "b.jpg -> 2.JPG"}));
    EXPECT_EQ(resultat.fichiers[0].issue, IssueFichier::ExisteDeja);
    EXPECT_EQ(systeme_.contenu(kDossier, {"1.JPG"}), "intrus");
    EXPECT_EQ(systeme_.contenu(kDossier, {"a.jpg"}), "contenu a.jpg");
    // The script had announced the rename of a.jpg, so the "oublie" line has to cancel it.
    // Otherwise the undo would give the intruder the name a.jpg.
    EXPECT_EQ(LignesSh(sh()),
              (QByteArrayList{"renomme '1.JPG' 'a.jpg'", "oublie", "renomme '2.JPG' 'b.jpg'"}));
}

// The undo files are made just before the first rename: that failing, the run stops there.
TEST_F(RenommageFactice, FichierAnnulationImpossibleACreerRienNEstRenomme) {
    fichiers({"a.jpg", "b.jpg"});
    // The failure is aimed at the batch file alone; the script could be created, but its turn
    // doesn't come.
    systeme_.injecteEchec(OperationFichier::CreeFichierAjout, EchecSysteme(ENOSPC), kBat);

    const ResultatRenommage resultat = lance(demande());

    EXPECT_TRUE(resultat.interrompu);
    EXPECT_TRUE(resultat.rapport.isEmpty());
    // Neither file was tried, so both count as not handled: 2 in the closing line, with an empty
    // report.
    EXPECT_EQ(LigneArret(resultat), Texte("Renommage arrêté : 2 fichiers non traités."));
    EXPECT_FALSE(systeme_.contient(kDossier, kSh)); // the script is made after the batch file
    EXPECT_TRUE(resultat.fichierAnnulation.isEmpty());
    // The missing undo file is noticed before any rename is attempted, not repaired after one.
    EXPECT_EQ(systeme_.appels("renomme"), 0);
    EXPECT_EQ(dialogues_.messages(),
              std::vector<QString>{Texte("Impossible de créer le fichier /photos/") +
                                   NomAnnulationBat + " : " + Raison(ENOSPC) + "."});
    EXPECT_EQ(dialogues_.iconesMessages(), std::vector<IconeMessage>{IconeMessage::Erreur});
}

// The second rename's line cannot be written: that rename is taken back, the run stops, and the
// report, the undo file and the folder agree.
TEST_F(RenommageFactice, LigneImpossibleAAjouterAnnuleCeRenommageEtArrete) {
    fichiers({"a.jpg", "b.jpg", "c.jpg"});
    const auto avant = contenusPhotos();
    systeme_.injecteEchec(OperationFichier::Ajoute, EchecSysteme(ENOSPC), kSh, 1, 2);

    const ResultatRenommage resultat = lance(demande());

    EXPECT_TRUE(resultat.interrompu);
    EXPECT_EQ(resultat.rapport,
              (QStringList{"a.jpg -> 1.JPG",
                           "b.jpg" +
                               Texte(" n'a pas pu être renommé : le fichier d'annulation "
                                     "n'a pas pu être écrit (") +
                               Raison(ENOSPC) + ")"}));
    ASSERT_EQ(resultat.fichiers.size(), 3u);
    EXPECT_EQ(resultat.fichiers[1].issue, IssueFichier::Refuse);
    EXPECT_EQ(resultat.fichiers[2].issue, IssueFichier::NonTraite);
    EXPECT_EQ(nomsDuDossier(), (std::vector<QByteArray>{"1.JPG", "b.jpg", "c.jpg"}));
    EXPECT_EQ(contenusPhotos(), avant);
    // The run stopped early: its script is not marked complete, so that its undo says so.
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n");
    EXPECT_EQ(bat(), DebutAnnulationBat() + "ren \"1.JPG\" \"a.jpg\"\r\n" + FinAnnulationBat());
    const std::vector<QString> messages = dialogues_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], Texte("Impossible d'écrire dans le fichier /photos/") + NomAnnulationSh +
                               " : " + Raison(ENOSPC) + Texte(".\r\nLe renommage a été arrêté."));
    EXPECT_EQ(dialogues_.iconesMessages(),
              (std::vector<IconeMessage>{IconeMessage::Erreur, IconeMessage::Information}));
}

// The POSIX script took the line, the batch file did not: the script forgets it.
TEST_F(RenommageFactice, LigneRefuseeParLeFichierBatEstOublieeParLeScript) {
    fichiers({"a.jpg", "b.jpg"});
    systeme_.injecteEchec(OperationFichier::Ajoute, EchecSysteme(ENOSPC), kBat, 1, 2);

    const ResultatRenommage resultat = lance(demande());

    EXPECT_EQ(nomsDuDossier(), (std::vector<QByteArray>{"1.JPG", "b.jpg"}));
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n" +
                        "renomme '2.JPG' 'b.jpg'\n" + OubliDerniereLigneSh());
}

// The batch file's line is missing and the file cannot take its name back either: the report
// says what the disk holds, and the message names the file.
TEST_F(RenommageFactice, RetourImpossibleApresLigneManquante) {
    fichiers({"a.jpg", "b.jpg"});
    // With 1 as the last argument instead of 2, the failure falls one append earlier: on the line
    // of a.jpg, the first file.
    systeme_.injecteEchec(OperationFichier::Ajoute, EchecSysteme(ENOSPC), kBat, 1, 1);
    // Tied to 1.JPG as the old name, this lets a.jpg -> 1.JPG succeed and blocks just the way
    // back.
    systeme_.injecteEchec(OperationFichier::Renomme, EchecSysteme(EACCES), NomNatif{"1.JPG"});

    const ResultatRenommage resultat = lance(demande());

    // The file does bear the name 1.JPG on the disk, so it is reported as renamed in spite of the
    // failure. The run stops there and b.jpg gets no line.
    EXPECT_EQ(resultat.rapport, QStringList{"a.jpg -> 1.JPG"});
    EXPECT_EQ(nomsDuDossier(), (std::vector<QByteArray>{"1.JPG", "b.jpg"}));
    ASSERT_FALSE(dialogues_.messages().empty());
    // The message is searched, not compared whole, because this sentence is one part of it.
    EXPECT_TRUE(dialogues_.messages()[0].contains(
        Texte("Le fichier 1.JPG n'a pas pu reprendre son nom a.jpg : ") + Raison(EACCES)));
}

TEST_F(RenommageFactice, DatesIllisiblesRefusentCeFichierSeulement) {
    fichiers({"a.jpg", "b.jpg"});
    // The dates are read before the name is made, so a file whose dates can't be read is refused
    // without a rename. The template "<N>" doesn't even use them.
    systeme_.injecteEchec(OperationFichier::Dates, EchecSysteme(EIO), NomNatif{"a.jpg"});

    const ResultatRenommage resultat = lance(demande(false));

    ASSERT_EQ(resultat.rapport.size(), 2);
    // Just the beginning is compared; the rest of the line gives the details of the failed
    // reading.
    EXPECT_TRUE(resultat.rapport[0].startsWith(
        Texte("a.jpg n'a pas pu être renommé : Impossible de lire les dates du fichier")));
    EXPECT_EQ(resultat.rapport[1], "b.jpg -> 2.JPG");
}

TEST_F(RenommageFactice, CatalogueIllisibleArreteAvecSonMessage) {
    fichiers({"a.jpg", "b.jpg"});
    DemandeRenommage d = demande();
    d.reglages.CheminParametres = CheminNatif::depuisTexte(donnees_.filePath("absent.dat"));

    const ResultatRenommage resultat = lance(d);

    EXPECT_TRUE(resultat.interrompu);
    EXPECT_TRUE(resultat.rapport.isEmpty());
    ASSERT_EQ(resultat.fichiers.size(), 2u);
    EXPECT_EQ(resultat.fichiers[0].issue, IssueFichier::NonTraite);
    EXPECT_EQ(resultat.fichiers[1].issue, IssueFichier::NonTraite);
    ASSERT_FALSE(dialogues_.messages().empty());
    EXPECT_TRUE(dialogues_.messages()[0].contains("absent.dat"));
    EXPECT_EQ(dialogues_.iconesMessages()[0], IconeMessage::Erreur);
    EXPECT_FALSE(systeme_.contient(kDossier, kSh)); // nothing renamed, so no undo file
    EXPECT_EQ(systeme_.appels("renomme"), 0);
}

TEST_F(RenommageFactice, ArretDemandeApresLeDeuxiemeFichier) {
    fichiers({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    progression_.arretApres = 2;

    const ResultatRenommage resultat = lance(demande());

    EXPECT_TRUE(resultat.interrompu);
    EXPECT_EQ(resultat.rapport, (QStringList{"a.jpg -> 1.JPG", "b.jpg -> 2.JPG"}));
    ASSERT_EQ(resultat.fichiers.size(), 4u);
    EXPECT_EQ(resultat.fichiers[2].issue, IssueFichier::NonTraite);
    EXPECT_EQ(resultat.fichiers[3].issue, IssueFichier::NonTraite);
    EXPECT_EQ(progression_.etapes(), (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}}));
    // Stopped before its end: the script's undo says so.
    EXPECT_EQ(sh(),
              DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n" + "renomme '2.JPG' 'b.jpg'\n");
    EXPECT_TRUE(bat().endsWith(FinAnnulationBat()));
    EXPECT_EQ(dialogues_.iconesMessages(), std::vector<IconeMessage>{IconeMessage::Information});
}

// The folder is read once per run, whatever the number of files; a name that is not a plain
// name never reaches the file system; a dry run changes nothing.
TEST_F(RenommageFactice, UnSeulParcoursDuDossier) {
    fichiers({"a.jpg", "b.jpg", "c.jpg"});

    lance(demande());

    // Counted on the file system, so that a second reading by any step of the run would show. The
    // undo files are asked for, so making them is covered too.
    EXPECT_EQ(systeme_.appels("noms "), 1);
    EXPECT_EQ(systeme_.appels("vide "), 2);
}

TEST_F(RenommageFactice, NomInvalideNeToucheJamaisLeDisque) {
    fichiers({"x.jpg"});
    DemandeRenommage d = demande(false);
    // "<NOM>" gives x, which the replacement turns into ../../etc/x. The slashes make it a path
    // and not a name, so the file is refused before any rename is asked of the file system.
    d.reglages.Modele = "<NOM>";
    d.reglages.RemplTexte = true;
    d.reglages.TextRempla1 = "x";
    d.reglages.TextRempla2 = "../../etc/x";

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(resultat.rapport,
              QStringList{Texte("x.jpg n'a pas pu être renommé : nom de fichier invalide")});
    EXPECT_EQ(systeme_.appels("renomme"), 0);
}

TEST_F(RenommageFactice, SimulationNeTouchePasLeSysteme) {
    fichiers({"a.jpg", "b.jpg"});
    // demande() asks for the undo files, so this also shows that a dry run overrides that option.
    DemandeRenommage d = demande();
    d.simulation = true;

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(resultat.rapport, (QStringList{"a.jpg -> 1.JPG", "b.jpg -> 2.JPG"}));
    EXPECT_EQ(systeme_.appels("renomme"), 0);
    EXPECT_EQ(systeme_.appels("cree"), 0);
    EXPECT_EQ(systeme_.appels("ajoute"), 0);
    // Not even the confirmation is asked, as there is nothing to confirm.
    EXPECT_TRUE(dialogues_.echanges().empty());
}

// --- The end of a run: the front end gets the whole report before the closing message ---

struct CasFinDeRun {
    // The name of the case, used both for the test's name and in failure messages.
    const char* nom;
    bool annulation = false;
    bool simulation = false;
    // Empty means that no stop is asked; 1 stops the run after the first file.
    std::optional<int> arretApres;
    bool catalogueAbsent = false;
    std::vector<QString> journal; // questions, messages by icon, "traités R/F" at the hook
    const char* arret = "";       // LigneArret of the result

    // GoogleTest finds this function by argument lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const CasFinDeRun& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// Joins the fixture above to the table of cases, so the tests keep the same fake file system and
// dialogs.
class FinDeRun : public RenommageFactice, public testing::WithParamInterface<CasFinDeRun> {};

TEST_P(FinDeRun, LeRapportCompletPrecedeLeMessageDeFin) {
    const CasFinDeRun& cas = GetParam();
    fichiers({"a.jpg", "b.jpg", "c.jpg"});
    DemandeRenommage d = demande(cas.annulation);
    d.simulation = cas.simulation;
    if (cas.catalogueAbsent)
        d.reglages.CheminParametres = CheminNatif::depuisTexte(donnees_.filePath("absent.dat"));
    progression_.arretApres = cas.arretApres;
    std::vector<QString> journal;
    dialogues_.pendantDialogue = [&](const DialoguesFactices::Echange& echange) {
        journal.push_back(echange.estQuestion                          ? "question"
                          : echange.icone == IconeMessage::Information ? "information"
                                                                       : "erreur");
    };
    ResultatRenommage vuAuCrochet;
    progression_.pendantFichiersTraites = [&](const ResultatRenommage& resultat) {
        journal.push_back(
            QString("traités %1/%2").arg(resultat.rapport.size()).arg(resultat.fichiers.size()));
        vuAuCrochet = resultat;
    };

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(journal, cas.journal);
    EXPECT_EQ(progression_.appelsFichiersTraites(), 1);
    EXPECT_EQ(vuAuCrochet.rapport, resultat.rapport);
    EXPECT_EQ(vuAuCrochet.interrompu, resultat.interrompu);
    EXPECT_EQ(vuAuCrochet.fichierAnnulation, resultat.fichierAnnulation);
    EXPECT_EQ(LigneArret(resultat), Texte(cas.arret));
}

// After the name, the values are: undo files, dry run, stop after n files, missing catalogue. A
// closing message appears just in the cases that made undo files. A missing catalogue shows its
// error before the hook, and a dry run opens no dialog at all. The two stops leave 3 - 1 = 2 and 3
// - 2 = 1 files, which covers the plural and the singular of the closing line.
INSTANTIATE_TEST_SUITE_P(
    Cas, FinDeRun,
    testing::Values(
        CasFinDeRun{
            "AvecAnnulation", true, false, {}, false, {"question", "traités 3/3", "information"}},
        CasFinDeRun{"SansAnnulation", false, false, {}, false, {"question", "traités 3/3"}},
        CasFinDeRun{"ArretDemande",
                    true,
                    false,
                    1,
                    false,
                    {"question", "traités 1/3", "information"},
                    "Renommage arrêté : 2 fichiers non traités."},
        CasFinDeRun{"ArretAvantLeDernier",
                    true,
                    false,
                    2,
                    false,
                    {"question", "traités 2/3", "information"},
                    "Renommage arrêté : 1 fichier non traité."},
        CasFinDeRun{"CatalogueIllisible",
                    true,
                    false,
                    {},
                    true,
                    {"question", "erreur", "traités 0/3"},
                    "Renommage arrêté : 3 fichiers non traités."},
        CasFinDeRun{"Simulation", true, true, {}, false, {"traités 3/3"}}),
    [](const testing::TestParamInfo<CasFinDeRun>& info) { return std::string(info.param.nom); });

// A no ends the command before the files are handled, so the front end must not be told that they
// are finished.
TEST_F(RenommageFactice, NonALaConfirmationSansAppelDeFin) {
    fichiers({"a.jpg"});
    dialogues_.reponseParDefaut = false;

    lance(demande());

    EXPECT_EQ(progression_.appelsFichiersTraites(), 0);
}

// --- A race on the real disk: the no-replace rename itself refuses ---

// The machine's file system, with a hook just before each rename.
class SystemeAvecCrochet : public SystemeFichiersRelais {
public:
    // The relay keeps a reference to what SystemeFichiersLocal() returns, so the renames take
    // place on the real disk.
    SystemeAvecCrochet() : SystemeFichiersRelais(SystemeFichiersLocal()) {}
    std::function<void(const NomNatif& nouveau)> avantRenommage;

    Resultat renommeSansEcraser(const CheminNatif& d, const NomNatif& a, const NomNatif& n,
                                const AvantReservation& reservation = {}) override {
        if (avantRenommage)
            avantRenommage(n);
        return SystemeFichiersRelais::renommeSansEcraser(d, a, n, reservation);
    }
};

// Replays on the disk the race already played with the fake file system and expects the same
// report and the same script lines, which also checks that the fake behaves like the real one
// here.
TEST(RenommageCourseSurDisque, CibleCreeeJusteAvantNEstPasRemplacee) {
    QTemporaryDir photos;
    QTemporaryDir donnees;
    ASSERT_TRUE(test::EcritCatalogue(donnees.filePath("Parametres.dat")));
    ASSERT_TRUE(test::EcritFichier(photos.path(), "a.jpg", "photo a"));
    ASSERT_TRUE(test::EcritFichier(photos.path(), "b.jpg", "photo b"));
    SystemeAvecCrochet systeme;
    systeme.avantRenommage = [&](const NomNatif& nouveau) {
        // The hook also runs for 2.JPG, so the intruder is written for the first target alone.
        if (nouveau.octets == "1.JPG")
            test::EcritFichier(photos.path(), "1.JPG", "intrus");
    };
    DialoguesFactices dialogues;
    dialogues.reponseParDefaut = true;
    SansProgression progression;
    DemandeRenommage d = test::Demande(photos.path(), test::Noms({"a.jpg", "b.jpg"}), "<N>",
                                       donnees.filePath("Parametres.dat"));
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = RenommeFichiers(d, dialogues, progression, systeme);

    EXPECT_EQ(resultat.rapport, (QStringList{Texte("1 existe déjà !"), "b.jpg -> 2.JPG"}));
    EXPECT_EQ(test::LitFichier(photos.path(), "1.JPG"), "intrus");
    EXPECT_EQ(test::LitFichier(photos.path(), "a.jpg"), "photo a");
    // Three contents for two photos: the intruder is kept and neither photo was lost.
    EXPECT_EQ(test::ContenusDuDossier(photos.path(), test::kFichiersAnnulation),
              (std::multiset<QByteArray>{"intrus", "photo a", "photo b"}));
    EXPECT_EQ(LignesSh(test::LitFichier(photos.path(), NomAnnulationSh)),
              (QByteArrayList{"renomme '1.JPG' 'a.jpg'", "oublie", "renomme '2.JPG' 'b.jpg'"}));
}

} // namespace
} // namespace kalvimbra
