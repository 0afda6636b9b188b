// SPDX-License-Identifier: GPL-3.0-or-later
// The undo without a shell: the strict reading of "Annuler renommage.sh", and the names put back
// on a real folder, with a race hook through the file-system seam.

#include "engine/undo_restore.h"
#include "support/file_system_posix.h"

#include "engine/undo_script.h"

#include "common/disk_fixtures.h"
#include "common/file_system_relay.h"
#include "common/folder_snapshot.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::EcritFichier;
using test::EtatDossier;

// Takes raw bytes rather than text, so names that are not valid UTF-8, such as the one holding
// \xE9 and \xFF, reach the code under test unaltered.
NomNatif N(const QByteArray& octets) {
    return {octets};
}

using Etat = std::map<QByteArray, QByteArray>;

// --- Reading ---

const std::vector<QByteArray> kNomsHostiles = {
    "avec des espaces.jpg",
    "l'apostrophe et \"guillemets\".jpg",
    "$(touch pirate) `id`.jpg",
    "ligne\nsuivante.jpg",
    "fin\n",
    "caf\xE9 invalide \xFF.jpg",
    "-rf",
    "''",
    "\\'\"$nl\"",
};

// A round trip: the lines are produced by the same functions that write the real script, then read
// back. Putting each hostile name once on each side of a line shows that quoting and parsing agree
// for both arguments.
TEST(LectureAnnulation, RendLesNomsExactsDeChaqueLigneEcrite) {
    QByteArray script = DebutAnnulationSh();
    std::vector<RenommageEnregistre> attendus;
    for (size_t i = 0; i < kNomsHostiles.size(); ++i) {
        // The index gives a plain, unique partner name: 0.JPG for the first hostile name, 1.JPG
        // for the second, and so on.
        const NomNatif nouveau = N(QByteArray::number(int(i)) + ".JPG");
        script += LigneAnnulationSh(nouveau, N(kNomsHostiles[i]));
        script += LigneAnnulationSh(N(kNomsHostiles[i]), nouveau);
        // Pairs keep the argument order of LigneAnnulationSh: the name the file has now, then the
        // name it gets back.
        attendus.push_back({nouveau, N(kNomsHostiles[i])});
        attendus.push_back({N(kNomsHostiles[i]), nouveau});
    }
    // The reservation's second name holds a quote and a line break, so reservation lines must
    // survive the same quoting as rename lines. The end line is what sets complet.
    script += LigneReservationSh(N("r.JPG"), N("r'\n.jpg")) + FinAnnulationSh();

    const LectureAnnulation lecture = LitScriptAnnulation(script);

    ASSERT_TRUE(lecture.ok) << lecture.erreur.toStdString();
    // Comparing vectors checks the order as well as the names. The undo relies on it, since it
    // walks the renames from the last to the first.
    EXPECT_EQ(lecture.enregistrements.renommages, attendus);
    EXPECT_EQ(lecture.enregistrements.reservations,
              (std::vector<RenommageEnregistre>{{N("r.JPG"), N("r'\n.jpg")}}));
    EXPECT_TRUE(lecture.enregistrements.complet);
}

// The forget line cancels the one rename just before it: of 1, 2, forget, 3, the reader keeps 1
// and 3. The rename that follows is not affected.
TEST(LectureAnnulation, OubliRetireLeDernierRenommageEnregistre) {
    const QByteArray script = DebutAnnulationSh() + LigneAnnulationSh(N("1"), N("a")) +
                              LigneAnnulationSh(N("2"), N("b")) + OubliDerniereLigneSh() +
                              LigneAnnulationSh(N("3"), N("c"));

    const LectureAnnulation lecture = LitScriptAnnulation(script);

    ASSERT_TRUE(lecture.ok);
    EXPECT_EQ(lecture.enregistrements.renommages,
              (std::vector<RenommageEnregistre>{{N("1"), N("a")}, {N("3"), N("c")}}));
    // A script without its end line still reads as ok. The missing end is reported through
    // complet, so that an interrupted run can be undone too.
    EXPECT_FALSE(lecture.enregistrements.complet);
}

// One script the reader must refuse. raison is a UTF-8 fragment to find in the error, not the
// whole message, so a case can ask for as little as the word "ligne".
struct CasRefus {
    const char* nom;
    QByteArray script;
    QByteArray raison;

    // GoogleTest finds this by argument-dependent lookup and prints the case's short name in place
    // of the raw bytes of the struct.
    friend void PrintTo(const CasRefus& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class ScriptRefuse : public testing::TestWithParam<CasRefus> {};

// Checks the reason as well as the refusal, so that a script turned down for another cause than
// the one intended does not pass unnoticed when raison is specific.
TEST_P(ScriptRefuse, AvecSaRaison) {
    const LectureAnnulation lecture = LitScriptAnnulation(GetParam().script);
    EXPECT_FALSE(lecture.ok);
    EXPECT_TRUE(lecture.erreur.contains(QString::fromUtf8(GetParam().raison)))
        << lecture.erreur.toStdString();
}

// Returns a fresh copy, which a case may alter in place: DebutModifie calls replace() on it
// without touching the header used by the others.
QByteArray Debut() {
    return DebutAnnulationSh();
}
// A well-formed line, either left whole before a bad one or cut by chopped(1), which takes off its
// final line break.
QByteArray Ligne() {
    return LigneAnnulationSh(N("1.JPG"), N("a.jpg"));
}
const QByteArray kLigneSuivante =
    QByteArray::number(QByteArray(DebutAnnulationSh()).count('\n') + 2);

// Apart from Vide and DebutModifie, each case opens with a good header and breaks one rule after
// it. Valid shell is not enough: a shell reads '1.'JPG and '1.''JPG' as 1.JPG, yet both are
// refused, because just the writer's own quoting is accepted. A raw line break inside quotes is
// refused too, although names with line breaks do round-trip, so the writer must encode them
// differently. The closing lambda supplies test names, which GoogleTest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, ScriptRefuse,
    testing::Values(
        CasRefus{"Vide", "", "son début"},
        CasRefus{"DebutModifie", Debut().replace("mv -n", "mv -f") + Ligne(), "son début"},
        CasRefus{"AutreCommande", Debut() + Ligne() + "rm -rf ~\n", "ligne " + kLigneSuivante},
        CasRefus{"CommandeApresUnNom", Debut() + "renomme '1.JPG' 'a.jpg'; rm x\n", "ligne"},
        CasRefus{"GuillemetsDoubles", Debut() + "renomme \"1.JPG\" 'a.jpg'\n", "ligne"},
        CasRefus{"DeuxEspaces", Debut() + "renomme '1.JPG'  'a.jpg'\n", "ligne"},
        CasRefus{"CitationNonCanonique", Debut() + "renomme '1.'JPG 'a.jpg'\n", "ligne"},
        CasRefus{"CitationInutile", Debut() + "renomme '1.''JPG' 'a.jpg'\n", "ligne"},
        CasRefus{"RetourALaLigneDansLesGuillemets", Debut() + "renomme '1\n.JPG' 'a.jpg'\n",
                 "ligne"},
        CasRefus{"TroisNoms", Debut() + "renomme '1.JPG' 'a.jpg' 'b'\n", "ligne"},
        CasRefus{"CheminAuLieuDUnNom", Debut() + "renomme '1.JPG' '../a.jpg'\n", "ligne"},
        CasRefus{"NomVide", Debut() + "renomme '' 'a.jpg'\n", "ligne"},
        CasRefus{"PointPoint", Debut() + "renomme '..' 'a.jpg'\n", "ligne"},
        CasRefus{"VersLeScriptLuiMeme", Debut() + "renomme 'Annuler renommage.sh' 'a.jpg'\n",
                 "ligne"},
        CasRefus{"VersLeDossierDeVerrou", Debut() + "renomme 'Annuler renommage.verrou' 'a.jpg'\n",
                 "ligne"},
        CasRefus{"DepuisLeDossierDeVerrou",
                 Debut() + "renomme '1.JPG' 'Annuler renommage.verrou'\n", "ligne"},
        CasRefus{"LigneIncomplete", Debut() + Ligne().chopped(1), "incomplète"},
        CasRefus{"RetourChariot", Debut() + Ligne().chopped(1) + "\r\n", "ligne"},
        CasRefus{"ApresLaFin", Debut() + FinAnnulationSh() + Ligne(), "après la dernière"},
        CasRefus{"DeuxFins", Debut() + FinAnnulationSh() + FinAnnulationSh(), "après"}),
    [](const testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

// Stopped at a line it does not know, the reader still tells what it read before it: the run's
// scan for left placeholders uses those of a script cut off in the middle of a line.
TEST(LectureAnnulation, UneLigneInconnueArreteLaLectureQuiDitCeQuiPrecede) {
    // The foreign command sits between good lines: a rename and a reservation before it, a rename
    // after it.
    const QByteArray script = DebutAnnulationSh() + LigneAnnulationSh(N("1"), N("a")) +
                              LigneReservationSh(N("2"), N("b")) + "rm -rf *\n" +
                              LigneAnnulationSh(N("3"), N("c"));

    const LectureAnnulation lecture = LitScriptAnnulation(script);

    // The records are filled even though ok is false, so a caller that wants to act on them must
    // test ok first.
    EXPECT_FALSE(lecture.ok);
    EXPECT_FALSE(lecture.erreur.isEmpty());
    // The rename of 3 is well formed but comes after the unknown line, so it must be absent: the
    // reader does not skip a bad line and carry on.
    EXPECT_EQ(lecture.enregistrements.renommages,
              (std::vector<RenommageEnregistre>{{N("1"), N("a")}}));
    EXPECT_EQ(lecture.enregistrements.reservations,
              (std::vector<RenommageEnregistre>{{N("2"), N("b")}}));
}

// --- Restoring on disk ---

class Restauration : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // folder that could not be created.
    void SetUp() override { ASSERT_TRUE(dossier_.isValid()); }
    // Runs before the fixture's members are destroyed, so dossier_ still names an existing folder
    // here.
    void TearDown() override { test::VideDossier(dossier()); }

    QString dossier() const { return dossier_.path(); }

    CheminNatif chemin() const { return CheminNatif::depuisTexte(dossier()); }

    // The script with `lignes`, complete, beside the batch file.
    void ecritScript(const QByteArray& lignes, bool complet = true) {
        // Leaving out the end line imitates a run that stopped early. A failed ASSERT leaves just
        // this helper: the test goes on, but is marked as failed.
        ASSERT_TRUE(EcritFichier(dossier(), NomAnnulationSh,
                                 DebutAnnulationSh() + lignes +
                                     (complet ? FinAnnulationSh() : QByteArray())));
        // The content is arbitrary. What counts is whether the file survives unchanged, when the
        // undo is unfinished, or disappears with the script.
        ASSERT_TRUE(EcritFichier(dossier(), NomAnnulationBat, "bat"));
    }

    // Uses the file system set in systeme_, or the local one when the pointer is null. A test
    // injects a race or an interruption this way without changing the call.
    ResultatRestauration restaure(bool simulation = false) {
        return RestaureNoms(systeme_ ? *systeme_ : SystemeFichiersLocal(), chemin(), simulation);
    }

    // Maps each name to its content. Comparing the whole map catches leftovers and unexpected
    // files as well as wrong names.
    Etat etat() const { return EtatDossier(dossier()); }

    QTemporaryDir dossier_;
    // Not owned. It points to an object on the test's stack, which must stay alive until the last
    // restaure() that uses it.
    SystemeFichiers* systeme_ = nullptr;
};

// Restores names that would be dangerous in a shell, then a chain of renames in which the order of
// the undo decides the outcome.
TEST_F(Restauration, RendLesOctetsExactsDesNomsHostilesDuDernierAuPremier) {
    QByteArray lignes;
    Etat attendu;
    for (size_t i = 0; i < kNomsHostiles.size(); ++i) {
        const QByteArray nouveau = QByteArray::number(int(i)) + ".JPG";
        // The content carries the old name, so two files that swapped names would show in the
        // final comparison.
        ASSERT_TRUE(EcritFichier(dossier(), nouveau, "photo " + kNomsHostiles[i]));
        lignes += LigneAnnulationSh(N(nouveau), N(kNomsHostiles[i]));
        attendu[kNomsHostiles[i]] = "photo " + kNomsHostiles[i];
    }
    // b -> c, then a -> b: undone from the last, both come back.
    ASSERT_TRUE(EcritFichier(dossier(), "c", "fichier b"));
    ASSERT_TRUE(EcritFichier(dossier(), "b", "fichier a"));
    // The file now called c was b, and the one now called b was a. Undoing b -> a first frees the
    // name b for c -> b; in the script's own order, c -> b would find b taken.
    lignes += LigneAnnulationSh(N("c"), N("b")) + LigneAnnulationSh(N("b"), N("a"));
    attendu["a"] = "fichier a";
    attendu["b"] = "fichier b";
    ecritScript(lignes);

    const ResultatRestauration resultat = restaure();

    ASSERT_TRUE(resultat.lu) << resultat.erreur.toStdString();
    EXPECT_TRUE(resultat.tousRendus);
    EXPECT_EQ(etat(), attendu); // both undo files gone, nothing created
    // The report follows the order of the undo, so the last line of the script comes first.
    EXPECT_EQ(resultat.lignes.front(), "b -> a");
    EXPECT_EQ(resultat.lignes.at(1), "c -> b");
    EXPECT_EQ(resultat.lignes.back(), "Les fichiers ont repris leur nom.");
    // One line for each rename plus a closing one: 9 hostile names, 2 links of the chain and the
    // final message make 12.
    EXPECT_EQ(resultat.lignes.size(), qsizetype(kNomsHostiles.size() + 3));
}

// A taken old name, a file gone, a forgotten rename and a cut-off run: each said in the script's
// words, the rest restored, the undo files kept for another try.
TEST_F(Restauration, NomPrisEtFichierDisparuSontSignalesEtLesFichiersGardes) {
    // Four situations at once: 1.JPG finds its old name taken, 2.JPG is not on disk, 3.JPG can be
    // restored, and 4.JPG has its rename cancelled by the forget line.
    ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", "photo a"));
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "intrus"));
    ASSERT_TRUE(EcritFichier(dossier(), "3.JPG", "photo c"));
    ASSERT_TRUE(EcritFichier(dossier(), "4.JPG", "photo d"));
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                    LigneAnnulationSh(N("2.JPG"), N("b.jpg")) +
                    LigneAnnulationSh(N("3.JPG"), N("c.jpg")) +
                    LigneAnnulationSh(N("4.JPG"), N("d.jpg")) + OubliDerniereLigneSh(),
                false);

    const ResultatRestauration resultat = restaure();

    ASSERT_TRUE(resultat.lu);
    EXPECT_FALSE(resultat.tousRendus);
    // After the notice about the interrupted run, the lines go from 3 down to 1. 4.JPG is not
    // mentioned, since its forgotten rename is no longer in the records. The script left on disk
    // keeps the lines of 1 and 2 and still has no end line, so a second undo also sees an
    // interrupted run.
    EXPECT_EQ(resultat.lignes,
              (QStringList{u"Le renommage s'était arrêté avant la fin : les fichiers renommés "
                           "jusque-là reprennent leur nom."_qs,
                           "3.JPG -> c.jpg",
                           "Le fichier 2.JPG est introuvable : il ne reprend pas le nom b.jpg.",
                           u"Le nom a.jpg est déjà pris : le fichier 1.JPG garde son nom."_qs,
                           u"Certains fichiers n'ont pas repris leur nom. Libérez les noms déjà "
                           "pris, puis relancez l'annulation : le fichier Annuler renommage.sh "
                           "est conservé. Les fichiers introuvables ont été supprimés ou "
                           "déplacés depuis le renommage : remettez-les sous le nom indiqué pour "
                           "qu'une nouvelle annulation leur rende le leur."_qs}));
    // Only the lines still useful stay, so that a second undo can finish the work.
    EXPECT_EQ(etat(), (Etat{{"1.JPG", "photo a"},
                            {"a.jpg", "intrus"},
                            {"c.jpg", "photo c"},
                            {"4.JPG", "photo d"},
                            {NomAnnulationSh, DebutAnnulationSh() +
                                                  LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                                                  LigneAnnulationSh(N("2.JPG"), N("b.jpg"))},
                            {NomAnnulationBat, "bat"}}));
}

// A photo removed since the run and another file at its old name: never said to be back. The
// undo ends incomplete and drops that line, which no later undo can help, so that a second
// undo finishes.
TEST_F(Restauration, PhotoDisparueEtAutreFichierAuNomNEstPasDiteRendue) {
    // No 1.JPG is created, and a.jpg holds unrelated content. From the names alone this looks the
    // same as a photo already restored, which is why the message leaves both possibilities open.
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "un autre fichier"));
    ASSERT_TRUE(EcritFichier(dossier(), "2.JPG", "photo b"));
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                LigneAnnulationSh(N("2.JPG"), N("b.jpg")));

    const ResultatRestauration premiere = restaure();

    EXPECT_FALSE(premiere.tousRendus);
    EXPECT_EQ(premiere.lignes,
              (QStringList{"2.JPG -> b.jpg",
                           u"Le fichier 1.JPG est introuvable, et le nom a.jpg est pris : si c'est "
                           "ce fichier, il a déjà repris son nom."_qs,
                           u"Certains fichiers n'ont pas repris leur nom. Les fichiers "
                           "introuvables dont l'ancien nom est pris l'ont sans doute déjà repris "
                           "(une annulation arrêtée en route) ; sinon, ils ont été supprimés ou "
                           "déplacés depuis le renommage, et aucune annulation ne peut le leur "
                           "rendre."_qs}));
    // The script shrinks to its header and end line: b.jpg is back and the line of 1.JPG is
    // dropped. The end line stays because the run itself had finished.
    EXPECT_EQ(etat(), (Etat{{"a.jpg", "un autre fichier"},
                            {"b.jpg", "photo b"},
                            {NomAnnulationSh, DebutAnnulationSh() + FinAnnulationSh()},
                            {NomAnnulationBat, "bat"}}));

    const ResultatRestauration seconde = restaure();

    // With no rename left in the script, the second undo counts as complete and removes both undo
    // files. The unrelated a.jpg is left alone.
    EXPECT_TRUE(seconde.tousRendus);
    EXPECT_EQ(etat(), (Etat{{"a.jpg", "un autre fichier"}, {"b.jpg", "photo b"}}));
}

// On a folder that has become read-only, the advice gives the reason, and the script stays whole.
TEST_F(Restauration, LectureSeuleLeConseilDonneLaRaison) {
    const QString point = dossier() + "/montage";
    test::MontageTmpfs tmpfs(point);
    // Mounting needs rights that an ordinary account lacks, so the test is skipped rather than
    // failed there.
    if (!tmpfs.monte("size=1m"))
        GTEST_SKIP() << "a tmpfs cannot be mounted here (the test needs root)";
    ASSERT_TRUE(EcritFichier(point, "1.JPG", "photo a"));
    const QByteArray script =
        DebutAnnulationSh() + LigneAnnulationSh(N("1.JPG"), N("a.jpg")) + FinAnnulationSh();
    // Written directly because ecritScript() targets the fixture's folder, not the mount point. It
    // has to be in place before the switch to read-only, after which no file can be created.
    ASSERT_TRUE(EcritFichier(point, NomAnnulationSh, script));
    ASSERT_TRUE(tmpfs.passeEnLectureSeule("size=1m"));

    const ResultatRestauration resultat =
        RestaureNoms(SystemeFichiersLocal(), CheminNatif::depuisTexte(point), false);

    EXPECT_FALSE(resultat.tousRendus);
    ASSERT_FALSE(resultat.lignes.isEmpty());
    EXPECT_TRUE(resultat.lignes.back().contains(u"système de fichiers en lecture seule"_qs))
        << resultat.lignes.back().toStdString();
    EXPECT_FALSE(resultat.lignes.back().contains(u"ce script"_qs));
    // Compared byte for byte: a failed undo must not leave a truncated or partly rewritten script
    // behind.
    EXPECT_EQ(test::LitFichier(point, NomAnnulationSh), script);
    SystemeFichiersLocal().relacheDossier();
}

// Where the file system has neither the no-replace rename nor hard links, the undo reserves the
// old name with an empty file. Killed at that moment (the relay makes the placeholder and stops
// there), it leaves the placeholder registered in the script, before it was made: a later undo
// removes it and finishes, where every later undo said "déjà pris" for ever.
class ArretApresReservation : public SystemeFichiersRelais {
public:
    using SystemeFichiersRelais::SystemeFichiersRelais;
    // Set after construction, because the inherited constructors take just what the relay itself
    // needs.
    QString dossier;
    // Moves no file: it stops at the point where the placeholder exists and the photo still has
    // its current name. A callback that returns false means the reservation could not go ahead, so
    // no placeholder is made.
    Resultat renommeSansEcraser(const CheminNatif&, const NomNatif&, const NomNatif& nouveau,
                                const AvantReservation& avant) override {
        // As the file system does: the callback, when there is one, then the placeholder.
        if (avant && !avant())
            return {ECANCELED, QStringLiteral("opération annulée")};
        // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
        // returning void.
        EXPECT_TRUE(EcritFichier(dossier, nouveau.octets, ""));
        // The error stands for the interruption: the undo gets control back with the placeholder
        // already on disk.
        return {EINTR, QStringLiteral("interrompu")};
    }
};

TEST_F(Restauration, LaReservationDeLAnnulationEstEnregistreeAvantDEtreFaite) {
    ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", "photo a"));
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")));
    ArretApresReservation arret(SystemeFichiersLocal());
    arret.dossier = dossier();
    systeme_ = &arret;

    restaure();

    // The empty a.jpg is the placeholder. If it were not registered, the next undo could not tell
    // it from a file of the user's and would report the name as taken.
    EXPECT_EQ(etat().at("a.jpg"), "");
    // The first name is the empty placeholder, the second the file it was waiting for. In an undo
    // the placeholder stands at the old name, so the pair is a.jpg then 1.JPG, the reverse of a
    // reservation made by the renaming run.
    EXPECT_TRUE(test::LitFichier(dossier(), NomAnnulationSh)
                    .contains(LigneReservationSh(N("a.jpg"), N("1.JPG"))));
    // Goes back to the local file system, so that the second undo performs a real rename.
    systeme_ = nullptr;
    SystemeFichiersLocal().relacheDossier();

    const ResultatRestauration seconde = restaure();

    EXPECT_TRUE(seconde.tousRendus) << seconde.lignes.join(u'\n').toStdString();
    // a.jpg now holds the photo, not the empty placeholder, and both undo files are gone.
    EXPECT_EQ(etat(), (Etat{{"a.jpg", "photo a"}}));
}

// The dry run gives the real run's lines (its closing line aside) and changes nothing.
TEST_F(Restauration, SimulationMemesLignesSansRienChanger) {
    ASSERT_TRUE(EcritFichier(dossier(), "c", "fichier b"));
    ASSERT_TRUE(EcritFichier(dossier(), "b", "fichier a"));
    ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", ""));
    ASSERT_TRUE(EcritFichier(dossier(), "x.jpg", "photo x"));
    ecritScript(LigneAnnulationSh(N("c"), N("b")) + LigneAnnulationSh(N("b"), N("a")) +
                LigneAnnulationSh(N("1.JPG"), N("x.jpg")) +
                LigneReservationSh(N("1.JPG"), N("x.jpg")));
    const Etat avant = etat();

    const ResultatRestauration simulation = restaure(true);

    EXPECT_EQ(etat(), avant);
    const ResultatRestauration reelle = restaure();
    ASSERT_TRUE(simulation.lu && reelle.lu);
    EXPECT_TRUE(simulation.tousRendus);
    EXPECT_TRUE(reelle.tousRendus);
    // Drops the last line of each report before comparing, since the closing message is the one
    // expected to differ.
    EXPECT_EQ(simulation.lignes.mid(0, simulation.lignes.size() - 1),
              reelle.lignes.mid(0, reelle.lignes.size() - 1));
    EXPECT_EQ(simulation.lignes.back(), u"Simulation : aucun fichier n'a été renommé."_qs);
    // The chain is undone, and the empty 1.JPG is removed rather than renamed over x.jpg, which
    // had kept its name.
    EXPECT_EQ(etat(), (Etat{{"a", "fichier a"}, {"b", "fichier b"}, {"x.jpg", "photo x"}}));
}

// What stands at the reserved name, and whether the undo may delete it.
struct CasReservation {
    const char* nom;
    QByteArray contenu; // at the reservation 1.JPG; "<lien>" for a link to an empty file
    bool ancienPresent; // a.jpg still there
    // Serves twice: as the expected removal of 1.JPG and as the expected tousRendus, because an
    // entry left in place leaves the undo unfinished.
    bool retiree;

    friend void PrintTo(const CasReservation& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one Restauration already has.
class RestaurationReservation : public Restauration,
                                public testing::WithParamInterface<CasReservation> {};

// Being registered in the script is not enough for deletion: the entry must also be a plain empty
// file. Anything else at that name could be the user's.
TEST_P(RestaurationReservation, SeulUnEmplacementVideEnregistreEstRetire) {
    const CasReservation& cas = GetParam();
    if (cas.contenu == "<lien>") {
        // Read through the link, 1.JPG shows zero bytes, so a check of the content alone would
        // take it for a placeholder.
        ASSERT_TRUE(EcritFichier(dossier(), "vide", ""));
        ASSERT_TRUE(test::CreeLien(dossier(), "1.JPG", "vide"));
    } else {
        ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", cas.contenu));
    }
    if (cas.ancienPresent) {
        ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "photo a"));
    }
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")) +
                LigneReservationSh(N("1.JPG"), N("a.jpg")));
    // Taken after the script is written, so the cases that are refused also check that both undo
    // files stay exactly as they were.
    Etat attendu = etat();

    const ResultatRestauration resultat = restaure();

    EXPECT_EQ(resultat.tousRendus, cas.retiree);
    if (cas.retiree) {
        // Replaces the snapshot: the placeholder and both undo files must be gone, leaving the
        // photo alone.
        attendu = {{"a.jpg", "photo a"}};
        EXPECT_EQ(resultat.lignes.front(),
                  u"La réservation vide 1.JPG est retirée : a.jpg n'avait pas changé de nom."_qs);
    }
    EXPECT_EQ(etat(), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RestaurationReservation,
    testing::Values(CasReservation{"VideEtAncienPresent", "", true, true},
                    CasReservation{"NonVide", "photo ?", true, false},
                    CasReservation{"LienVersUnFichierVide", "<lien>", true, false}),
    [](const testing::TestParamInfo<CasReservation>& info) { return std::string(info.param.nom); });

// An undo cut off between its hard link and its removal left one file under both names: the
// new name goes, the file keeps its old one.
TEST_F(Restauration, FichierSousSesDeuxNomsGardeLAncien) {
    // Both names lead to the same file. That is what separates this case from a taken name, where
    // a different file stands at a.jpg and the undo must refuse.
    ASSERT_TRUE(EcritFichier(dossier(), "a.jpg", "photo a"));
    ASSERT_EQ(link(test::CheminOctets(dossier(), "a.jpg").constData(),
                   test::CheminOctets(dossier(), "1.JPG").constData()),
              0);
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")));

    const ResultatRestauration resultat = restaure();

    EXPECT_TRUE(resultat.tousRendus);
    // Reported as an ordinary restoration, although a.jpg was already there and what remained was
    // to remove the name 1.JPG.
    EXPECT_EQ(resultat.lignes.front(), "1.JPG -> a.jpg");
    EXPECT_EQ(etat(), (Etat{{"a.jpg", "photo a"}}));
}

// A file appears at the old name between the check and the rename: it is never replaced.
class IntrusAvantLeRenommage : public SystemeFichiersRelais {
public:
    IntrusAvantLeRenommage(const QString& dossier)
        : SystemeFichiersRelais(SystemeFichiersLocal()), dossier_(dossier) {}
    // Creates the intruder just before passing the call on, after the undo has made its own
    // checks. The refusal then has to come from the real no-replace rename, whose result is
    // returned as it is.
    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation = {}) override {
        EcritFichier(dossier_, nouveau.octets, "intrus");
        return SystemeFichiersRelais::renommeSansEcraser(dossier, ancien, nouveau,
                                                         avantReservation);
    }

private:
    QString dossier_;
};

// The late refusal must read the same as a name found taken during the check, and both files must
// keep their content.
TEST_F(Restauration, NomPrisPendantLaRestaurationNEstPasRemplace) {
    IntrusAvantLeRenommage course(dossier());
    systeme_ = &course;
    ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", "photo a"));
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")));

    const ResultatRestauration resultat = restaure();

    EXPECT_FALSE(resultat.tousRendus);
    EXPECT_EQ(resultat.lignes.front(), u"Le nom a.jpg est déjà pris : le fichier 1.JPG garde son "
                                       "nom."_qs);
    EXPECT_EQ(test::LitFichier(dossier(), "a.jpg"), "intrus");
    EXPECT_EQ(test::LitFichier(dossier(), "1.JPG"), "photo a");
}

TEST_F(Restauration, ScriptModifieOuAbsentNeChangeRien) {
    ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", "photo a"));
    // No script has been written yet. Its absence is reported as nothing to undo, with lu false,
    // and not as an undo that succeeded on an empty list.
    ResultatRestauration absent = restaure();
    EXPECT_FALSE(absent.lu);
    EXPECT_TRUE(absent.erreur.startsWith(u"Aucun renommage à annuler : le fichier "_qs));

    // The first line is valid and could be undone on its own. 1.JPG must keep its name all the
    // same, which requires reading the whole script before the first rename.
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")) + "mv 1.JPG a.jpg\n");
    const Etat avant = etat();
    const ResultatRestauration modifie = restaure();
    EXPECT_FALSE(modifie.lu);
    EXPECT_TRUE(modifie.erreur.endsWith(u"n'est pas une ligne écrite par Kalvimbra. Aucun "
                                        "fichier n'a été renommé."_qs))
        << modifie.erreur.toStdString();
    EXPECT_EQ(etat(), avant);
}

// A rename of the folder still going holds the script: the undo refuses and changes nothing.
TEST_F(Restauration, ScriptTenuParUnRenommageEnCoursNeChangeRien) {
    ASSERT_TRUE(EcritFichier(dossier(), "1.JPG", "photo a"));
    // Has no end line, as a script still being written would not have one yet.
    ecritScript(LigneAnnulationSh(N("1.JPG"), N("a.jpg")), /*complet=*/false);
    const Etat avant = etat();
    // The run's own file-system object, as in another process.
    const std::unique_ptr<SystemeFichiers> renommage = posix::NouveauSystemeFichiersLocal();
    Resultat erreur;
    // Takes the script exclusively, as a renaming run does. The hold lasts as long as tenu, which
    // is declared after renommage and so is destroyed before it.
    std::unique_ptr<FichierTenu> tenu =
        renommage->tiensFichier(chemin(), N(NomAnnulationSh), /*exclusif=*/true, erreur);
    // Checks both the returned object and the presence of the file, since without a real hold the
    // refusals below would prove nothing.
    ASSERT_TRUE(tenu && tenu->present()) << erreur.raison.toStdString();

    // The dry run is refused as well: it changes nothing, but it would describe a script that may
    // still grow.
    for (const bool simulation : {true, false}) {
        const ResultatRestauration refuse = restaure(simulation);
        EXPECT_FALSE(refuse.lu);
        EXPECT_TRUE(refuse.erreur.startsWith(
            u"Un renommage ou une annulation est en cours dans ce dossier"_qs))
            << refuse.erreur.toStdString();
        EXPECT_EQ(etat(), avant);
    }

    // Ends the hold. The same undo now succeeds on the same files, which shows that the hold was
    // the cause of the refusal and not the missing end line.
    tenu.reset();
    const ResultatRestauration rendu = restaure();
    ASSERT_TRUE(rendu.lu) << rendu.erreur.toStdString();
    EXPECT_TRUE(rendu.tousRendus);
}

} // namespace
} // namespace kalvimbra
