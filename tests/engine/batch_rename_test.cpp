// SPDX-License-Identifier: GPL-3.0-or-later
// The rename command end to end on real folders: report lines, numbering, collisions, the dry
// run beside the real one, the shot-date sort, and both undo files, the POSIX one run for real.

#include "engine/batch_rename.h"

#include "common/disk_fixtures.h"
#include "common/fake_dialogs.h"
#include "common/folder_snapshot.h"
#include "engine/rename_fixture.h"

#include "support/folder_listing.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kalvimbra {
namespace {

using test::ContenusDuDossier;
using test::DialoguesFactices;
using test::EcritFichier;
using test::kFichiersAnnulation;
using test::LitFichier;
using test::NomsDuDossierSur;
using test::Texte;

using test::kConfirmation;
using test::kEcraser;

// Runs RenommeFichiers on files written to a temporary folder and checks what it reports, what is
// left on disk and what the undo script restores. Each test writes its files first, then calls
// demande(), which lists the folder as it stands at that moment, then lance(), whose questions and
// messages go to dialogues_. Names and contents are compared separately, because a rename must
// change the first and leave the second alone. lanceScript() comes last: a run of the script
// removes both undo files, so their text has to be checked before it.
class RenommageDisque : public testing::Test {
protected:
    void SetUp() override {
        // The catalogue lives in a second folder, so the "*" listing of the photo folder cannot
        // pick it up as a file to rename.
        ASSERT_TRUE(photos_.isValid() && donnees_.isValid());
        ASSERT_TRUE(test::EcritCatalogue(catalogue()));
        // A question with no scripted answer gets a yes, so a test fills dialogues_.reponses only
        // when it needs a no somewhere.
        dialogues_.reponseParDefaut = true;
    }
    // Empties the photo folder while photos_ still exists; the QTemporaryDir destructor removes
    // the folder itself afterwards.
    void TearDown() override { test::VideDossier(dossier()); }

    QString dossier() const { return photos_.path(); }
    QString catalogue() const { return donnees_.filePath("Parametres.dat"); }

    // Without a second argument the content is null and becomes "photo " plus the name, so a.jpg
    // holds "photo a.jpg" and can still be recognised once renamed. The test is isNull(), not
    // isEmpty(), so a caller can ask for a really empty file. A failed ASSERT here leaves only
    // this helper; the test itself goes on.
    void ecrit(const QByteArray& nom, const QByteArray& contenu = {}) {
        ASSERT_TRUE(EcritFichier(dossier(), nom, contenu.isNull() ? "photo " + nom : contenu));
    }

    // The files the window's list would show.
    DemandeRenommage demande(const QString& modele) {
        // The list is taken now, so a file written after this call is not part of the run. Its
        // order also decides the numbers that <N> gives when no other sort is asked for.
        return test::Demande(dossier(), ListeFichiers(CheminNatif::depuisTexte(dossier()), "*"),
                             modele, catalogue());
    }

    // Dialogues pile up in dialogues_ from one call to the next, so a test that runs twice must
    // check or clear them in between.
    ResultatRenommage lance(const DemandeRenommage& demande) {
        SansProgression progression;
        return RenommeFichiers(demande, dialogues_, progression, SystemeFichiersLocal());
    }

    // Leaves out the undo files. Tests that need to see whether those exist call NomsDuDossierSur
    // with the folder alone.
    std::set<QByteArray> noms() const { return NomsDuDossierSur(dossier(), kFichiersAnnulation); }
    QByteArray bat() const { return LitFichier(dossier(), NomAnnulationBat); }
    QByteArray sh() const { return LitFichier(dossier(), NomAnnulationSh); }

    // Runs the POSIX undo script as a user would, from another folder, Enter typed at the pause.
    int lanceScript(const QString& shell = "sh") {
        QProcess processus;
        // The script names its files without a folder, as in renomme '01.JPG' 'a.jpg', so starting
        // elsewhere proves that it finds its own folder.
        processus.setWorkingDirectory(QDir::tempPath());
        // Error text joins the normal output, so a failing test prints both through sortieScript_.
        processus.setProcessChannelMode(QProcess::MergedChannels);
        processus.start(shell, {dossier() + "/" + NomAnnulationSh});
        processus.write("\n");
        // After the one Enter the script reads end of input, so a second, unexpected prompt cannot
        // hold it until the 30-second limit.
        processus.closeWriteChannel();
        EXPECT_TRUE(processus.waitForFinished(30000));
        sortieScript_ = processus.readAll();
        return processus.exitCode();
    }

    QTemporaryDir photos_;
    QTemporaryDir donnees_;
    DialoguesFactices dialogues_;
    QByteArray sortieScript_;
};

// Ten files by name, numbered alone: 01 to 10, upper-case extensions, and the undo files.
TEST_F(RenommageDisque, DixFichiersNumerotesAvecFichiersAnnulation) {
    // Ten is the smallest count that needs two digits, so the first file must become 01.JPG and
    // not 1.JPG.
    const QByteArray lettres = "abcdefghij";
    for (const char lettre : lettres)
        ecrit(QByteArray(1, lettre) + ".jpg");
    const auto avant = ContenusDuDossier(dossier());
    DemandeRenommage d = demande("<N>");
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = lance(d);

    ASSERT_TRUE(resultat.lance);
    EXPECT_FALSE(resultat.interrompu);
    QStringList rapport;
    QByteArray lignesBat;
    QByteArray lignesSh;
    for (int i = 0; i < 10; ++i) {
        // The number is padded to two places: i = 0 gives 01.JPG and i = 9 gives 10.JPG.
        const QString nouveau = QString("%1.JPG").arg(i + 1, 2, 10, QChar('0'));
        const QString ancien = QString(QChar(lettres[i])) + ".jpg";
        rapport << ancien + " -> " + nouveau;
        // Undo lines take the new name first and the old one second, in the order of the run. The
        // batch file ends its lines with CR LF, the shell script with LF alone.
        lignesBat += "ren \"" + nouveau.toUtf8() + "\" \"" + ancien.toUtf8() + "\"\r\n";
        lignesSh += "renomme '" + nouveau.toUtf8() + "' '" + ancien.toUtf8() + "'\n";
        EXPECT_EQ(resultat.fichiers[size_t(i)].issue, IssueFichier::Renomme);
    }
    EXPECT_EQ(resultat.rapport, rapport);
    // The whole file is compared, so an extra or missing byte fails. The del line has to be last,
    // since the batch file deletes itself with it.
    EXPECT_EQ(bat(), DebutAnnulationBat() + lignesBat + "del \"Annuler renommage.bat\"\r\n");
    EXPECT_EQ(sh(), DebutAnnulationSh() + lignesSh + FinAnnulationSh());
    struct stat infos {};
    ASSERT_EQ(stat(test::CheminOctets(dossier(), NomAnnulationSh).constData(), &infos), 0);
    // The mask drops the file type bits from st_mode. The script must be executable as it stands,
    // because the message tells the user to launch it.
    EXPECT_EQ(infos.st_mode & 0777, 0755u);
    // The snapshot from before the run still matches although every name has changed: the
    // comparison looks at contents, not names. The undo files are left out because they are new.
    EXPECT_EQ(ContenusDuDossier(dossier(), kFichiersAnnulation), avant);

    const QString script = dossier() + "/" + NomAnnulationSh;
    // Two undo files are written, but the result names the one that runs on this system.
    EXPECT_EQ(resultat.fichierAnnulation, script);
    // Only the confirmation is asked: with no older undo file in the folder there is nothing to
    // overwrite.
    EXPECT_EQ(dialogues_.questions(), std::vector<QString>{kConfirmation});
    EXPECT_EQ(dialogues_.messages(),
              std::vector<QString>{
                  Texte("Deux fichiers permettant d'annuler le renommage ont été créés dans le "
                        "répertoire des photos.\r\nSur ce système, lancez '") +
                  script + "' ; sous Windows, Annuler renommage.bat."});
    EXPECT_EQ(dialogues_.iconesMessages(), std::vector<IconeMessage>{IconeMessage::Information});

    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    std::set<QByteArray> anciens;
    for (const char lettre : lettres)
        anciens.insert(QByteArray(1, lettre) + ".jpg");
    EXPECT_EQ(NomsDuDossierSur(dossier()), anciens); // both undo files removed themselves
    EXPECT_EQ(ContenusDuDossier(dossier()), avant);
}

// One list size with the first and last numbers expected for it, written without their extension.
struct CasLargeur {
    const char* nom;
    int nombre;
    QString premier;
    QString dernier;

    // GoogleTest finds this by argument lookup and prints the case's name on failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const CasLargeur& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class Numerotation : public RenommageDisque, public testing::WithParamInterface<CasLargeur> {};

TEST_P(Numerotation, LargeurDuNombreDeFichiersDeLaListe) {
    const CasLargeur& cas = GetParam();
    // Three padded digits keep the order of names equal to the order of creation for up to 1000
    // files, so f000 is the first listed and the highest number the last.
    for (int i = 0; i < cas.nombre; ++i)
        ecrit(QString("f%1.jpg").arg(i, 3, 10, QChar('0')).toUtf8());

    const ResultatRenommage resultat = lance(demande("<N>"));

    // Fatal on purpose: front() and back() must not be called on an empty list.
    ASSERT_EQ(resultat.rapport.size(), cas.nombre);
    EXPECT_EQ(resultat.rapport.front(), "f000.jpg -> " + cas.premier + ".JPG");
    // With 100 files the last line reads "f099.jpg -> 100.JPG": file names count from 0, new
    // numbers from 1.
    EXPECT_EQ(resultat.rapport.back(),
              QString("f%1.jpg -> ").arg(cas.nombre - 1, 3, 10, QChar('0')) + cas.dernier + ".JPG");
}

// The sizes sit on both sides of the step from one digit to two, 9 then 10, and on the first size
// with three. The lambda's text becomes part of the test name, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cas, Numerotation,
                         testing::Values(CasLargeur{"UnFichier", 1, "1", "1"},
                                         CasLargeur{"Neuf", 9, "1", "9"},
                                         CasLargeur{"Dix", 10, "01", "10"},
                                         CasLargeur{"Cent", 100, "001", "100"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// --- Collisions and report line kinds: the real run, and the dry run before it ---

struct CasCollision {
    // Also used as the test's name, so it must be unique and hold no space or punctuation.
    const char* nom;
    std::vector<QByteArray> fichiers; // written before the run; listed as the window would
    QString modele;
    QStringList rapport;
    // Names expected after the real run, without the undo files but with any folder or link the
    // case created.
    std::set<QByteArray> apres;
    // Options and the folder's other entries.
    QString remplace = {};
    // Replaces the text in remplace. Both count only when remplace is not empty, since that is
    // what switches the option on.
    QString par = {};
    bool sansAccent = false;
    // Folders that occupy a new name. They are in the folder when the list is taken, yet get no
    // report line of their own.
    std::vector<QByteArray> dossiers = {};
    // Links whose target does not exist. An existence check that follows links would miss them and
    // let a rename take their name.
    std::vector<QByteArray> liensPendants = {};
    std::vector<QByteArray> absentsListes = {}; // listed once more (gone, or a duplicate)

    friend void PrintTo(const CasCollision& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class Collisions : public RenommageDisque, public testing::WithParamInterface<CasCollision> {};

TEST_P(Collisions, RapportEtDisque) {
    const CasCollision& cas = GetParam();
    for (const QByteArray& nom : cas.fichiers)
        ecrit(nom);
    for (const QByteArray& nom : cas.dossiers)
        ASSERT_TRUE(test::CreeDossier(dossier(), nom));
    for (const QByteArray& nom : cas.liensPendants)
        ASSERT_TRUE(test::CreeLien(dossier(), nom, "nulle-part"));
    // Taken once the files, folders and links are all in place, so the list is the one the window
    // would show.
    DemandeRenommage d = demande(cas.modele);
    // Added after the listing, so these come last. A name the folder never had, or one the run has
    // already renamed, must both be reported as not found.
    for (const QByteArray& nom : cas.absentsListes)
        d.fichiers.push_back({nom});
    d.reglages.SansAccent = cas.sansAccent;
    d.reglages.RemplTexte = !cas.remplace.isEmpty();
    d.reglages.TextRempla1 = cas.remplace;
    d.reglages.TextRempla2 = cas.par;
    d.fichierAnnulation = true;
    const auto avant = ContenusDuDossier(dossier());
    const auto nomsAvant = NomsDuDossierSur(dossier());

    // The dry run goes first, while the folder is untouched; after the real run it would start
    // from other names.
    DemandeRenommage simulation = d;
    simulation.simulation = true;
    const ResultatRenommage simule = lance(simulation);
    EXPECT_EQ(NomsDuDossierSur(dossier()), nomsAvant) << "the dry run changed the folder";
    EXPECT_TRUE(dialogues_.echanges().empty());

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(resultat.rapport, cas.rapport);
    // To match, the dry run has to keep track of names freed and taken without touching the disk.
    // For 2.jpg and 3.jpg under <N> it must announce "3.jpg -> 2.JPG" although 2.jpg is still
    // there.
    EXPECT_EQ(simule.rapport, resultat.rapport);
    EXPECT_EQ(noms(), cas.apres);
    EXPECT_EQ(ContenusDuDossier(dossier(), kFichiersAnnulation), avant);

    // The undo files name exactly the renames that took place; a run that renamed nothing
    // wrote none.
    int renommes = 0;
    // Each comparison adds 1 when true, so the sum is the number of files really renamed.
    for (const ResultatFichier& fichier : resultat.fichiers)
        renommes += fichier.issue == IssueFichier::Renomme;
    // With no rename there is no script to run, so the case ends once the folder is seen to be
    // unchanged.
    if (renommes == 0) {
        EXPECT_EQ(NomsDuDossierSur(dossier()), nomsAvant);
        EXPECT_TRUE(resultat.fichierAnnulation.isEmpty());
        return;
    }
    // The leading line feed counts only lines that begin with the command, not the word inside a
    // comment or a message.
    EXPECT_EQ(sh().count("\nrenomme "), renommes);
    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    // Compared without leaving anything out, so the script must restore the old names and also
    // remove both undo files.
    EXPECT_EQ(NomsDuDossierSur(dossier()), nomsAvant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Collisions,
    testing::Values(
        CasCollision{.nom = "DejaSelonLeModeleSaufLaCasseDeLExtension",
                     .fichiers = {"1.jpg"},
                     .modele = "<N>",
                     .rapport = {Texte("1 déjà selon le modèle.")},
                     .apres = {"1.jpg"}},
        CasCollision{.nom = "DeuxFichiersMemeNouveauNom",
                     .fichiers = {"a1.jpg", "a2.jpg"},
                     .modele = "Z<NOM>",
                     .rapport = {"a1.jpg -> Za1.JPG", Texte("Za1 existe déjà !")},
                     .apres = {"Za1.JPG", "a2.jpg"},
                     .remplace = "2",
                     .par = "1"},
        CasCollision{.nom = "NomLibereParUnRenommagePrecedent",
                     .fichiers = {"2.jpg", "3.jpg"},
                     .modele = "<N>",
                     .rapport = {"2.jpg -> 1.JPG", "3.jpg -> 2.JPG"},
                     .apres = {"1.JPG", "2.JPG"}},
        CasCollision{.nom = "NomEncorePrisParUnFichierSuivant",
                     .fichiers = {"0.jpg", "1.jpg"},
                     .modele = "<N>",
                     .rapport = {Texte("1 existe déjà !"), "1.jpg -> 2.JPG"},
                     .apres = {"0.jpg", "2.JPG"}},
        CasCollision{.nom = "NomPrisParUnAutreFichierEnAutreCasse",
                     .fichiers = {"a.jpg", "b.jpg"},
                     .modele = "<NOM>",
                     .rapport = {Texte("B existe déjà !"), Texte("b déjà selon le modèle.")},
                     .apres = {"a.jpg", "b.jpg"},
                     .remplace = "a",
                     .par = "B"},
        CasCollision{.nom = "AccentsEnlevesDonnentLeMemeNom",
                     .fichiers = {"e.jpg", "\xC3\xA9.jpg"},
                     .modele = "<NOM>",
                     .rapport = {Texte("e déjà selon le modèle."), Texte("e existe déjà !")},
                     .apres = {"e.jpg", "\xC3\xA9.jpg"},
                     .sansAccent = true},
        CasCollision{.nom = "DossierAuNouveauNom",
                     .fichiers = {"x.jpg"},
                     .modele = "<N>",
                     .rapport = {Texte("1 existe déjà !")},
                     .apres = {"1.JPG", "x.jpg"},
                     .dossiers = {"1.JPG"}},
        CasCollision{.nom = "LienPendantAuNouveauNom",
                     .fichiers = {"x.jpg"},
                     .modele = "<N>",
                     .rapport = {Texte("1 existe déjà !")},
                     .apres = {"1.JPG", "x.jpg"},
                     .liensPendants = {"1.JPG"}},
        CasCollision{.nom = "FichierDisparu",
                     .fichiers = {"a.jpg"},
                     .modele = "<N>",
                     .rapport = {"a.jpg -> 1.JPG", Texte("b.jpg non trouvé !")},
                     .apres = {"1.JPG"},
                     .absentsListes = {"b.jpg"}},
        CasCollision{.nom = "NomListeDeuxFois",
                     .fichiers = {"a.jpg"},
                     .modele = "<N>",
                     .rapport = {"a.jpg -> 1.JPG", Texte("a.jpg non trouvé !")},
                     .apres = {"1.JPG"},
                     .absentsListes = {"a.jpg"}},
        CasCollision{.nom = "SansPointNiExtension",
                     .fichiers = {"sanspoint"},
                     .modele = "<N>",
                     .rapport = {"sanspoint -> 1"},
                     .apres = {"1"}},
        CasCollision{.nom = "PointFinalSansExtension",
                     .fichiers = {"photo."},
                     .modele = "<N>",
                     .rapport = {"photo. -> 1"},
                     .apres = {"1"}},
        CasCollision{.nom = "BarreObliqueDansLeNouveauNom",
                     .fichiers = {"x.jpg"},
                     .modele = "<NOM>",
                     .rapport = {Texte("x.jpg n'a pas pu être renommé : nom de fichier invalide")},
                     .apres = {"x.jpg"},
                     .remplace = "x",
                     .par = "../y"},
        CasCollision{.nom = "BarreInverseDansLeNouveauNom",
                     .fichiers = {"x.jpg"},
                     .modele = "<NOM>",
                     .rapport = {Texte("x.jpg n'a pas pu être renommé : nom de fichier invalide")},
                     .apres = {"x.jpg"},
                     .remplace = "x",
                     .par = "a\\b"},
        CasCollision{.nom = "NouveauNomPointPoint",
                     .fichiers = {"x"},
                     .modele = "<NOM>",
                     .rapport = {Texte("x n'a pas pu être renommé : nom de fichier invalide")},
                     .apres = {"x"},
                     .remplace = "x",
                     .par = "."},
        CasCollision{.nom = "NomDuFichierDAnnulation",
                     .fichiers = {"x.bat"},
                     .modele = "Annuler renommage",
                     .rapport = {Texte("Annuler renommage existe déjà !")},
                     .apres = {"x.bat"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- Questions and the undo option ---

TEST_F(RenommageDisque, NonALaConfirmationNeChangeRien) {
    ecrit("a.jpg");
    // The only scripted answer, a no to the confirmation.
    dialogues_.reponses = {false};
    DemandeRenommage d = demande("<N>");
    // The option is on to show that the refusal comes before any undo file is created.
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = lance(d);

    EXPECT_FALSE(resultat.lance);
    EXPECT_TRUE(resultat.rapport.isEmpty());
    EXPECT_EQ(NomsDuDossierSur(dossier()), std::set<QByteArray>{"a.jpg"});
}

TEST_F(RenommageDisque, ListeVideNeDemandeRien) {
    // The empty list is passed directly. Even the confirmation is skipped, so the check is on all
    // exchanges, not just on messages.
    const ResultatRenommage resultat = lance(test::Demande(dossier(), {}, "<N>", catalogue()));

    EXPECT_FALSE(resultat.lance);
    EXPECT_TRUE(dialogues_.echanges().empty());
}

TEST_F(RenommageDisque, FichierAnnulationExistantGardeSiNon) {
    ecrit("a.jpg");
    ecrit(NomAnnulationBat, "ancien contenu");
    // Yes to the rename, then no to overwriting the old undo file.
    dialogues_.reponses = {true, false};
    DemandeRenommage d = demande("<N>");
    // The list is set by hand because the "*" listing would also take in the old undo file and try
    // to rename it.
    d.fichiers = test::Noms({"a.jpg"});
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = lance(d);

    // Keeping the old file cancels the whole run, not just the writing of the undo files: a.jpg
    // keeps its name too.
    EXPECT_FALSE(resultat.lance);
    EXPECT_EQ(dialogues_.questions(), (std::vector<QString>{kConfirmation, kEcraser}));
    EXPECT_EQ(bat(), "ancien contenu");
    EXPECT_TRUE(noms().contains("a.jpg"));
}

TEST_F(RenommageDisque, FichierAnnulationExistantRemplaceSiOui) {
    ecrit("a.jpg");
    // Only the script exists here, only the batch file in the test before: either one is enough to
    // bring the overwrite question, and it is asked once.
    ecrit(NomAnnulationSh, "ancien contenu");
    DemandeRenommage d = demande("<N>");
    d.fichiers = test::Noms({"a.jpg"});
    d.fichierAnnulation = true;

    lance(d);

    EXPECT_EQ(dialogues_.questions(), (std::vector<QString>{kConfirmation, kEcraser}));
    // An exact match, so nothing of the old content may remain before or after the new text.
    EXPECT_EQ(sh(), DebutAnnulationSh() + "renomme '1.JPG' 'a.jpg'\n" + FinAnnulationSh());
}

TEST_F(RenommageDisque, SansOptionAnnulationRienNEstEcritNiAnnonce) {
    ecrit("a.jpg");

    const ResultatRenommage resultat = lance(demande("<N>"));

    // The rename itself goes ahead as usual; only the undo files, their message and their path in
    // the result are absent.
    EXPECT_EQ(resultat.rapport, QStringList{"a.jpg -> 1.JPG"});
    EXPECT_EQ(NomsDuDossierSur(dossier()), std::set<QByteArray>{"1.JPG"});
    EXPECT_TRUE(dialogues_.messages().empty());
    EXPECT_TRUE(resultat.fichierAnnulation.isEmpty());
}

TEST_F(RenommageDisque, SimulationNEcritRienEtNeDemandeRien) {
    ecrit("a.jpg");
    DemandeRenommage d = demande("<N>");
    d.fichierAnnulation = true;
    d.simulation = true;

    const ResultatRenommage resultat = lance(d);

    // A dry run counts as launched and fills the report, so lance alone does not tell that files
    // have changed.
    EXPECT_TRUE(resultat.lance);
    EXPECT_EQ(resultat.rapport, QStringList{"a.jpg -> 1.JPG"});
    EXPECT_EQ(NomsDuDossierSur(dossier()), std::set<QByteArray>{"a.jpg"});
    EXPECT_TRUE(dialogues_.echanges().empty());
    EXPECT_TRUE(resultat.fichierAnnulation.isEmpty());
}

// --- The batch file's bytes ---

TEST_F(RenommageDisque, FichierBatEnPage850AvecPourcentsEtCommentaires) {
    ecrit("caf\xC3\xA9.jpg"); // café
    // In a batch file a lone % starts a variable, so the name must be written there with %% to
    // stay literal.
    ecrit("100%.jpg");
    // A line feed cannot stand inside a ren command, so this file gets a rem line instead.
    ecrit("deux\nlignes.jpg");
    DemandeRenommage d = demande("<NOM>_k");
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = lance(d);

    ASSERT_EQ(resultat.rapport.size(), 3);
    const QByteArray octets = bat();
    // The command interpreter would read a UTF-8 byte order mark as part of the first command.
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(octets.startsWith(DebutAnnulationBat()));
    EXPECT_TRUE(octets.contains("ren \"100%%_k.JPG\" \"100%%.jpg\"\r\n"));
    // In code page 850 the letter é is the single byte 0x82, where the name on disk has two bytes
    // in UTF-8.
    EXPECT_TRUE(octets.contains("ren \"caf\x82_k.JPG\" \"caf\x82.jpg\"\r\n"));
    EXPECT_TRUE(octets.contains("\r\nrem "));
    EXPECT_TRUE(octets.endsWith("\r\ndel \"Annuler renommage.bat\"\r\n"));
    EXPECT_EQ(octets.count("\r\n"), octets.count('\n')); // every line ends with CR LF
    // The header, one line for each of the three files, and the final del. The name with a line
    // feed must therefore not spill onto a second line.
    EXPECT_EQ(octets.count("\r\n"), 7 + 3 + 1);
}

// --- The POSIX script restores hostile names exactly ---

class ScriptReel : public RenommageDisque, public testing::WithParamInterface<const char*> {};

TEST_P(ScriptReel, RestaureLesNomsHostilesParLesDeuxCotes) {
    // Each name attacks one habit of shell scripts: spaces split words, an apostrophe closes a
    // single-quoted string, $(...) and backquotes run commands, * ? [a] match other files, and -rf
    // looks like options. A line feed or a tab breaks line or field reading, and the last name is
    // not valid UTF-8. If one of the touch commands ran in the folder, a file called pirate would
    // appear there and the comparison of names would fail.
    const std::vector<QByteArray> hostiles = {
        "avec des espaces.jpg",      "l'apostrophe \"et\" guillemets.jpg",
        "$HOME $(touch pirate).jpg", "`touch pirate`.jpg",
        "100% ! * ? [a].jpg",        "-rf",
        "ligne\nsuivante.jpg",       "tab\tulation.jpg",
        "caf\xE9 invalide \xFF.jpg"};
    for (const QByteArray& nom : hostiles)
        ecrit(nom);
    const auto avant = ContenusDuDossier(dossier());
    const std::set<QByteArray> nomsAvant = NomsDuDossierSur(dossier());
    DemandeRenommage d = demande("<NOM>_k");
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = lance(d);

    // The listing must not drop a name it finds odd; a missing one would otherwise go unnoticed in
    // the loop below.
    ASSERT_EQ(resultat.fichiers.size(), hostiles.size());
    for (const ResultatFichier& fichier : resultat.fichiers)
        EXPECT_EQ(fichier.issue, IssueFichier::Renomme) << fichier.ancien.octets.constData();
    EXPECT_TRUE(noms().contains("caf\xE9 invalide \xFF_k.JPG"));
    EXPECT_EQ(ContenusDuDossier(dossier(), kFichiersAnnulation), avant);

    EXPECT_EQ(lanceScript(GetParam()), 0) << sortieScript_.constData();
    EXPECT_EQ(NomsDuDossierSur(dossier()), nomsAvant);
    EXPECT_EQ(ContenusDuDossier(dossier()), avant);
}

// dash lacks many of bash's extensions, so running both keeps the script to common syntax. Both
// must be installed: a shell that does not start fails the test.
INSTANTIATE_TEST_SUITE_P(Shells, ScriptReel, testing::Values("dash", "bash"),
                         [](const auto& info) { return std::string(info.param); });

// --- Names that are not valid UTF-8 keep their bytes ---

// Latin-1 names, as old cameras and archives from Windows give: each stray byte goes through the
// template into the new name, and the POSIX script gives back the exact old bytes.
TEST_F(RenommageDisque, LesOctetsHorsUtf8PassentDansLeNouveauNom) {
    // In UTF-8, 0xE9 opens a sequence of three bytes; followed by a dot it is invalid, and so are
    // 0xFF and 0xFE anywhere.
    ecrit("caf\xe9.jpg");
    ecrit("\xff\xfe.jpg");
    ecrit("ok.jpg");
    const std::set<QByteArray> nomsAvant = NomsDuDossierSur(dossier());
    const auto avant = ContenusDuDossier(dossier());
    DemandeRenommage d = demande("<NOM>_x");
    d.fichierAnnulation = true;

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(noms(), (std::set<QByteArray>{"caf\xe9_x.JPG", "\xff\xfe_x.JPG", "ok_x.JPG"}));
    ASSERT_EQ(resultat.fichiers.size(), 3u);
    for (const ResultatFichier& fichier : resultat.fichiers)
        EXPECT_EQ(fichier.issue, IssueFichier::Renomme) << fichier.ancien.octets.constData();
    // The report's text gives back the bytes.
    EXPECT_TRUE(resultat.rapport.contains(NomNatif{"caf\xe9.jpg -> caf\xe9_x.JPG"}.texte()));
    // The script holds the raw bytes of both names, not a replacement character, which is what
    // lets it restore them.
    EXPECT_TRUE(sh().contains("renomme 'caf\xe9_x.JPG' 'caf\xe9.jpg'\n"));
    // The batch file cannot carry the stray byte. It shows ? in a comment and leaves this file to
    // the user, since ren would take ? as a wildcard.
    EXPECT_TRUE(bat().contains("rem Ce fichier ne peut pas annuler le renommage de caf?.jpg en "
                               "caf?_x.JPG : renommez ce fichier a la main.\r\n"));
    // One name that cannot be undone there does not stop the others from getting their ren line.
    EXPECT_TRUE(bat().contains("ren \"ok_x.JPG\" \"ok.jpg\"\r\n"));

    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    EXPECT_EQ(NomsDuDossierSur(dossier()), nomsAvant);
    EXPECT_EQ(ContenusDuDossier(dossier()), avant);
}

// Two names that show alike are two names: neither is taken for the other, nor for a name made
// of U+FFFD itself.
TEST_F(RenommageDisque, DeuxNomsHorsUtf8NeSeConfondentPas) {
    ecrit("a\xe9.jpg");
    ecrit("a\xe8.jpg");
    ecrit("a\xef\xbf\xbd.jpg");
    const ResultatRenommage resultat = lance(demande("<NOM>_x"));

    // Had the names passed through text with U+FFFD for each stray byte, all three would have
    // become one name and two of the files would have been refused.
    EXPECT_EQ(noms(), (std::set<QByteArray>{"a\xe9_x.JPG", "a\xe8_x.JPG", "a\xef\xbf\xbd_x.JPG"}));
    for (const ResultatFichier& fichier : resultat.fichiers)
        EXPECT_EQ(fichier.issue, IssueFichier::Renomme) << fichier.ancien.octets.constData();
}

TEST_F(RenommageDisque, UnNomHorsUtf8SelonLeModeleLeResteAuxMajusculesPres) {
    ecrit("caf\xe9.jpg");
    const ResultatRenommage resultat = lance(demande("<NOM>"));

    // The new name differs from the old one only by .JPG against .jpg, which counts as already
    // matching. A byte altered on the way would have shown up as a rename.
    EXPECT_EQ(resultat.rapport,
              QStringList{NomNatif{"caf\xe9"}.texte() + Texte(" déjà selon le modèle.")});
    EXPECT_EQ(noms(), std::set<QByteArray>{"caf\xe9.jpg"});
}

// Sorted by name, names that differ only in their stray bytes come in the order of those bytes.
TEST_F(RenommageDisque, LeTriParNomDistingueLesOctetsHorsUtf8) {
    // Written in the reverse of the expected order, so the order of creation cannot make the test
    // pass: 0xE9 sorts before 0xFE.
    ecrit("x\xfe.jpg", "deuxieme");
    ecrit("x\xe9.jpg", "premier");
    const ResultatRenommage resultat = lance(demande("<N>"));

    EXPECT_EQ(LitFichier(dossier(), "1.JPG"), "premier");
    EXPECT_EQ(LitFichier(dossier(), "2.JPG"), "deuxieme");
}

// 2 -> 1 then 3 -> 2 in the run: the script undoes 3 first.
TEST_F(RenommageDisque, ChaineDefaiteALEnvers) {
    ecrit("2.jpg");
    ecrit("3.jpg");
    DemandeRenommage d = demande("<N>");
    d.fichierAnnulation = true;

    lance(d);
    ASSERT_EQ(noms(), (std::set<QByteArray>{"1.JPG", "2.JPG"}));

    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    // Contents are read because names alone would look right even if the two files had been
    // swapped.
    EXPECT_EQ(LitFichier(dossier(), "2.jpg"), "photo 2.jpg");
    EXPECT_EQ(LitFichier(dossier(), "3.jpg"), "photo 3.jpg");
}

// A run killed after k renames leaves the header and k lines: the script restores those k.
TEST_F(RenommageDisque, ScriptCoupeApresKLignes) {
    for (const char* nom : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        ecrit(nom);
    const auto avant = ContenusDuDossier(dossier());
    DemandeRenommage d = demande("<N>");
    d.fichierAnnulation = true;
    lance(d);
    const QByteArray complet = sh();
    const qsizetype k = 2;
    // Starts at the end of the header and moves past one line feed per turn, so with k = 2 the cut
    // falls right after the line for b.jpg. This holds because none of these names contains a line
    // feed.
    qsizetype fin = DebutAnnulationSh().size();
    for (qsizetype ligne = 0; ligne < k; ++ligne)
        fin = complet.indexOf('\n', fin) + 1;
    ASSERT_TRUE(EcritFichier(dossier(), NomAnnulationSh, complet.left(fin)));

    // Without its last part the script must still end normally.
    EXPECT_EQ(lanceScript(), 0) << sortieScript_.constData();
    // Nothing is left out of this listing, so the cut script must also have removed both undo
    // files. c.jpg and d.jpg keep their new names, as their lines were cut off.
    EXPECT_EQ(NomsDuDossierSur(dossier()),
              (std::set<QByteArray>{"a.jpg", "b.jpg", "3.JPG", "4.JPG"}));
    EXPECT_EQ(ContenusDuDossier(dossier()), avant);
}

// --- The shot-date sort ---

TEST_F(RenommageDisque, TriParDateDeClicheAvecDateParDefautEtMessages) {
    ecrit("a.jpg", test::JpegDate("2003:12:25 10:00:00"));
    ecrit("b.jpg", test::JpegDate("2003:11:29 07:55:00"));
    // c.tif and f.jpg have no shot date at all and take the fallback silently; d.jpg and e.jpg
    // have one that cannot be converted, and each brings a message.
    ecrit("c.tif", "pas une photo datée");
    ecrit("d.jpg", test::JpegDate("0000:00:00 00:00:00")); // a date that does not exist
    ecrit("e.jpg", test::JpegDate("2003-11-29 07:55:00")); // a text of another shape
    ecrit("f.jpg", test::JpegSansExif());
    const auto avant = ContenusDuDossier(dossier());
    DemandeRenommage d = demande("<N>");
    d.tri = TriFichiers::ParDateCliche;
    DemandeRenommage simulation = d;
    simulation.simulation = true;
    const ResultatRenommage simule = lance(simulation);
    EXPECT_TRUE(dialogues_.echanges().empty()) << "the dry run shows no message";
    // The dry run hands its messages back in the result instead of showing them, so they can be
    // compared with those of the real run.
    const std::vector<QString> messagesSimules(simule.messages.begin(), simule.messages.end());
    dialogues_.efface();

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(simule.rapport, resultat.rapport);
    const std::vector<QString> messagesReels = dialogues_.messages();
    EXPECT_EQ(messagesSimules, messagesReels);
    // The fallback date (1 January 2000) comes before 2003; equal keys keep the sort's order.
    ASSERT_EQ(resultat.rapport.size(), 6);
    // The four files without a usable date take numbers 1 to 4. November then comes before
    // December, so b.jpg gets 5 and a.jpg 6, against their order by name.
    EXPECT_EQ(resultat.rapport[4], "b.jpg -> 5.JPG");
    EXPECT_EQ(resultat.rapport[5], "a.jpg -> 6.JPG");
    QStringList premiers = resultat.rapport.mid(0, 4);
    // Only the old names are kept, each five characters long, and then sorted: the test requires
    // these four to come first but leaves their order among themselves open.
    for (QString& ligne : premiers)
        ligne = ligne.left(5);
    premiers.sort();
    EXPECT_EQ(premiers, (QStringList{"c.tif", "d.jpg", "e.jpg", "f.jpg"}));
    const QString debut =
        Texte("Kalvimbra n'a pas réussi à convertir la date de la photo ") + dossier() + "/";
    const QString messageA = debut + "e.jpg qui est 2003-11-29 07:55:00.";
    // The zero date is quoted in its message, while the text of another shape in e.jpg is not.
    const QString messageB = debut + "d.jpg qui est '0000:00:00 00:00:00'.";
    const std::vector<QString> messages = dialogues_.messages();
    // Each once, when the sort reads its key.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), messageA), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), messageB), 1);
    EXPECT_EQ(messages.size(), 2u);
    // No undo file was asked for, so the folder must hold exactly the six contents it started
    // with.
    EXPECT_EQ(ContenusDuDossier(dossier()), avant);
}

// ctest runs in Europe/Paris, where 30 March 2003 02:30 falls in the daylight-saving gap.
TEST_F(RenommageDisque, TriParDateGardeUneHeureDuPassageALHeureDEte) {
    // If 02:30 were rejected as a time that does not exist, b.jpg would fall back to 2000 and come
    // first. It must stay after 01:00 the same day.
    ecrit("a.jpg", test::JpegDate("2003:03:30 01:00:00"));
    ecrit("b.jpg", test::JpegDate("2003:03:30 02:30:00"));
    ecrit("c.jpg", test::JpegDate("2003:03:29 23:00:00"));
    DemandeRenommage d = demande("<N>");
    d.tri = TriFichiers::ParDateCliche;

    const ResultatRenommage resultat = lance(d);

    EXPECT_EQ(resultat.rapport,
              (QStringList{"c.jpg -> 1.JPG", "a.jpg -> 2.JPG", "b.jpg -> 3.JPG"}));
}

// 1.jpg and 2.jpg numbered alone with 2.jpg taken first: each new name is the other's.
TEST_F(RenommageDisque, TriParDateQuiCroiseLesNoms) {
    ecrit("1.jpg", test::JpegDate("2003:12:01 00:00:00"));
    ecrit("2.jpg", test::JpegDate("2003:11:01 00:00:00"));
    DemandeRenommage d = demande("<N>");
    d.tri = TriFichiers::ParDateCliche;

    const ResultatRenommage resultat = lance(d);

    // 2.jpg is the older and wants 1, still held by 1.jpg; 1.jpg then wants 2, which 2.jpg never
    // left. The run does not go through a temporary name, so both are refused and nothing moves.
    EXPECT_EQ(resultat.rapport, (QStringList{Texte("1 existe déjà !"), Texte("2 existe déjà !")}));
    EXPECT_EQ(NomsDuDossierSur(dossier()), (std::set<QByteArray>{"1.jpg", "2.jpg"}));
}

} // namespace
} // namespace kalvimbra
