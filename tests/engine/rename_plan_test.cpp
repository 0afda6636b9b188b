// SPDX-License-Identifier: GPL-3.0-or-later
// The rename plan on its own, without any disk: the collision rules as a table of folders, the
// order of numbering and its ties, a plan remade for another template from the same facts, and
// the error that stops a run.

#include "common/engine_fixtures.h"
#include "common/fake_file_system.h"
#include "common/plan_queries.h"
#include "engine/batch_rename.h"
#include "engine/rename_plan.h"
#include "engine/undo_script.h"
#include "support/system_reason.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Feeds made-up folder facts to the planner and compares the plan's lines, ranks and errors with
// written-out expectations. The main path: FaitsDe builds the facts in memory, ContexteDe supplies
// the template and a catalogue, Plan joins the two, and RapportDuPlan turns the result into lines
// in numbering order. Two tests have LitFaitsPlan read the facts from a fake file system instead,
// to watch its journal or make it fail. Facts must be complete before their order is worked out,
// and the order before a plan is made.
const QString kDossier = QStringLiteral("/photos");

// The catalogue travels with an error text, empty here; CatalogueIllisible passes the opposite
// pair. Callers keep `systeme` in a local that outlives the context.
ContexteNommage ContexteDe(const QString& modele, int nombreFichiers, SystemeFichiers& systeme) {
    ReglagesModele reglages;
    reglages.Modele = modele;
    reglages.Dossier = kDossier;
    ContexteNommage contexte(reglages, nombreFichiers,
                             {test::CatalogueEnMemoire(test::LignesCatalogueDeTest()), {}}, nullptr,
                             systeme);
    return contexte;
}

// The facts of a folder as a run would have read them: every listed file there and dated, its
// sort key its name unless given; `autres` the folder's other names.
FaitsPlan FaitsDe(const std::vector<QString>& listes, const std::vector<QString>& cles = {},
                  const std::vector<QString>& autres = {}, qsizetype longueurMaximale = 0) {
    FaitsPlan faits;
    faits.dossier = CheminNatif::depuisTexte(kDossier);
    faits.longueurMaximale = longueurMaximale;
    for (std::size_t index = 0; index < listes.size(); ++index) {
        const NomNatif nom = NomNatif::depuisTexte(listes[index]);
        // The list keeps a name given twice while the folder holds it once; `fichiers` and `faits`
        // grow together, so one position finds a file in both.
        faits.fichiers.push_back(nom);
        if (std::find(faits.nomsDuDossier.begin(), faits.nomsDuDossier.end(), nom) ==
            faits.nomsDuDossier.end())
            faits.nomsDuDossier.push_back(nom); // a folder has each name once

        FaitsListe fait;
        fait.lus.existe = true;
        fait.lus.dates = {true, QDateTime(QDate(2003, 12, 1), QTime(15, 50)),
                          QDateTime(QDate(2003, 11, 30), QTime(10, 0))};
        fait.lus.cliche = {QDate(2000, 1, 1), QTime(0, 0)};
        // Keys may be fewer than files: from the first one missing on, a file sorts by its name,
        // extension included.
        fait.cle.texte = index < cles.size() ? cles[index] : listes[index];
        faits.faits.push_back(fait);
    }
    for (const QString& nom : autres)
        faits.nomsDuDossier.push_back(NomNatif::depuisTexte(nom));
    // Must come after the loop, since it sorts the facts collected there. The result holds list
    // positions, the first to be numbered first; marking a file as gone later does not change it.
    faits.ordre = OrdreDeNumerotation(faits.faits);
    return faits;
}

// Only the first option is set, so extensions take the default case, which the reports show as
// capitals: a.jpg becomes 1.JPG.
PlanRenommage Plan(const FaitsPlan& faits, const QString& modele, bool avecAnnulation = false) {
    test::SystemeFichiersFactice aucunFichier; // a plan reads nothing
    return PlanifieRenommage(ContexteDe(modele, int(faits.fichiers.size()), aucunFichier), faits,
                             OptionsPlan{avecAnnulation}, 1);
}

// --- The collision rules ---

struct CasPlan {
    const char* nom;
    std::vector<QString> listes;
    std::vector<QString> cles; // the sort keys, when not the names
    // Names in the folder that the run does not rename: they stay taken from first to last.
    std::vector<QString> autres;
    QString modele;
    QStringList rapport;
    // Counts the extension: with 8, alon.JPG fits and along.JPG, of 9, is refused. Zero sets no
    // limit.
    qsizetype longueurMaximale = 0;
    // Reserves the undo file names, so that x.bat may not be renamed to one of them, whatever the
    // case of its letters.
    bool avecAnnulation = false;
    std::vector<bool> existent = {}; // per listed file; all there when empty

    friend void PrintTo(const CasPlan& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class ReglesDeCollision : public testing::TestWithParam<CasPlan> {};

TEST_P(ReglesDeCollision, RapportDuPlan) {
    const CasPlan& cas = GetParam();
    FaitsPlan faits = FaitsDe(cas.listes, cas.cles, cas.autres, cas.longueurMaximale);
    for (std::size_t index = 0; index < cas.existent.size(); ++index)
        faits.faits[index].lus.existe = cas.existent[index];

    const PlanRenommage plan = Plan(faits, cas.modele, cas.avecAnnulation);

    EXPECT_EQ(test::RapportDuPlan(plan), cas.rapport);
    // A refused or missing file is told in its own line; `erreur` is kept for what stops the whole
    // run.
    EXPECT_TRUE(plan.erreur.isEmpty());
    // Every entry names its file, its place in the list and its place in the order.
    ASSERT_EQ(plan.entrees.size(), cas.listes.size());
    for (std::size_t rang = 0; rang < plan.entrees.size(); ++rang) {
        const EntreePlan& entree = plan.entrees[rang];
        EXPECT_EQ(entree.rang, qint32(rang));
        EXPECT_EQ(entree.ancien, faits.fichiers[std::size_t(entree.position)]);
        // Compares addresses: the lookup by list position must return the plan's own entry, not an
        // equal copy.
        EXPECT_EQ(test::EntreeDuPlan(plan, entree.position), &entree);
    }
}

const QString kTropLong = RaisonSysteme(ENAMETOOLONG);
const QString kRefus = QString::fromUtf8(" n'a pas pu être renommé : ");

INSTANTIATE_TEST_SUITE_P(
    Plan, ReglesDeCollision,
    testing::Values(
        CasPlan{"NomsLibres",
                {"a.jpg", "b.jpg"},
                {},
                {},
                "<Num>",
                {"a.jpg -> 1.JPG", "b.jpg -> 2.JPG"}},
        CasPlan{"NomPrisParUnFichierNonListe",
                {"a.jpg", "b.jpg"},
                {},
                {"1.JPG"},
                "<Num>",
                {QString::fromUtf8("1 existe déjà !"), "b.jpg -> 2.JPG"}},
        CasPlan{"NomPrisParUnDossierEnAutreCasse",
                {"a.jpg"},
                {},
                {"vue.jpg"},
                "Vue",
                {QString::fromUtf8("Vue existe déjà !")}},
        CasPlan{"MemeNomSaufCasse",
                {"photo.jpg"},
                {},
                {},
                "<Nom>",
                {QString::fromUtf8("photo déjà selon le modèle.")}},
        CasPlan{"DeuxFichiersUnMemeNom",
                {"a.jpg", "b.jpg"},
                {},
                {},
                "vue",
                {"a.jpg -> vue.JPG", QString::fromUtf8("vue existe déjà !")}},
        CasPlan{"UnFichierPrecedentLibereSonNom",
                {"2.jpg", "a.jpg"},
                {},
                {},
                "<Num>",
                {"2.jpg -> 1.JPG", "a.jpg -> 2.JPG"}},
        CasPlan{"UnNomPrisParUnFichierSuivant",
                {"1.jpg", "2.jpg"},
                {"b", "a"},
                {},
                "<Num>",
                {QString::fromUtf8("1 existe déjà !"), QString::fromUtf8("2 existe déjà !")}},
        CasPlan{"NomTropLong",
                {"a.jpg", "b.jpg"},
                {},
                {},
                "<Nom>long",
                {"a.jpg" + kRefus + kTropLong, "b.jpg" + kRefus + kTropLong},
                8},
        CasPlan{"NomALaLimite", {"a.jpg"}, {}, {}, "<Nom>lon", {"a.jpg -> alon.JPG"}, 8},
        CasPlan{"FichierDAnnulationPrecedentListe",
                {"a.jpg", NomAnnulationBat},
                {},
                {},
                "<Nom>r",
                {"a.jpg -> ar.JPG",
                 NomAnnulationBat + kRefus +
                     QString::fromUtf8("c'est un fichier d'annulation d'un renommage précédent")}},
        CasPlan{"NomDUnFichierDAnnulationPrisParLeRenommage",
                {"x.bat"},
                {},
                {},
                "annuler RENOMMAGE",
                {QString::fromUtf8("annuler RENOMMAGE existe déjà !")},
                0,
                true},
        CasPlan{"NomDUnFichierDAnnulationLibreSansAnnulation",
                {"x.bat"},
                {},
                {},
                "annuler RENOMMAGE",
                {"x.bat -> annuler RENOMMAGE.BAT"}},
        CasPlan{"FichierDisparu",
                {"a.jpg", "b.jpg"},
                {},
                {},
                "<Num>",
                {QString::fromUtf8("a.jpg non trouvé !"), "b.jpg -> 2.JPG"},
                0,
                false,
                {false, true}},
        CasPlan{"NomListeDeuxFois",
                {"a.jpg", "a.jpg"},
                {},
                {},
                "<Nom>x",
                {"a.jpg -> ax.JPG", QString::fromUtf8("a.jpg non trouvé !")}}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- The order of numbering ---

// A burst of photos of one second: equal keys keep the list's order, so that IMG_0001 to
// IMG_0200 are numbered 1 to 200.
TEST(OrdreDuPlan, LesClesEgalesGardentLOrdreDeLaListe) {
    std::vector<QString> noms;
    for (int numero = 1; numero <= 200; ++numero)
        noms.push_back(QStringLiteral("IMG_%1.jpg").arg(numero, 4, 10, QChar(u'0')));
    const FaitsPlan faits =
        FaitsDe(noms, std::vector<QString>(noms.size(), QStringLiteral("20031129075500")));

    const PlanRenommage plan = Plan(faits, "<Num>");

    ASSERT_EQ(plan.entrees.size(), noms.size());
    // A short list may come out in order even from a sort that is not stable; 200 equal keys make
    // that unlikely.
    for (std::size_t rang = 0; rang < noms.size(); ++rang)
        EXPECT_EQ(plan.entrees[rang].ancien.texte(), noms[rang]);
    EXPECT_EQ(plan.entrees[134].ligneRapport(), "IMG_0135.jpg -> 135.JPG");
}

// Keys compare with case ignored; among keys that differ, the earliest first, whatever the list.
TEST(OrdreDuPlan, ClesCroissantesCasseIgnoree) {
    const FaitsPlan faits = FaitsDe({"c.jpg", "B.jpg", "a.jpg", "d.jpg"},
                                    {"20040101000000", "b", "A", "20040101000000"});
    // List positions, not ranks. Digits come before letters, so the two dates lead, positions 0
    // and 3 in list order; then "A" at 2 and "b" at 1.
    std::vector<qsizetype> attendu = {0, 3, 2, 1};
    EXPECT_EQ(faits.ordre, attendu);
}

// --- Built once, remade for another template ---

TEST(PlanRefait, UnAutreModeleSurLesMemesFaitsNeLitRien) {
    test::SystemeFichiersFactice systeme;
    systeme.ajouteFichier(kDossier, QStringLiteral("b.jpg"));
    systeme.ajouteFichier(kDossier, QStringLiteral("a.jpg"));
    ContexteNommage contexte = ContexteDe("<Num>", 2, systeme);
    const FaitsPlan faits = LitFaitsPlan(contexte, CheminNatif::depuisTexte(kDossier),
                                         {{"b.jpg"}, {"a.jpg"}}, TriFichiers::ParNom, 1);
    ASSERT_TRUE(faits.ok());
    // Counted after the facts are read and before the first plan; taken any earlier, it would miss
    // the reads of LitFaitsPlan and the last check would fail.
    const std::size_t lectures = systeme.journal.size();

    const PlanRenommage premier = PlanifieRenommage(contexte, faits, {}, 1);
    // A new context brings the other template to the same `faits`. The last argument goes from 1
    // to 4 as well, and the numbering expected stays the same.
    const PlanRenommage second =
        PlanifieRenommage(ContexteDe("<Nom> <Num>", 2, systeme), faits, {}, 4);

    EXPECT_EQ(test::RapportDuPlan(premier), (QStringList{"a.jpg -> 1.JPG", "b.jpg -> 2.JPG"}));
    EXPECT_EQ(test::RapportDuPlan(second), (QStringList{"a.jpg -> a 1.JPG", "b.jpg -> b 2.JPG"}));
    EXPECT_EQ(test::EntreeDuPlan(second, 0)->ancien.texte(),
              "b.jpg"); // the list's first, numbered 2
    EXPECT_EQ(test::EntreeDuPlan(second, 0)->rang, 1);
    EXPECT_EQ(systeme.journal.size(), lectures) << "a plan reads nothing";
}

// An entry judged again, as a run does after a rename that went otherwise, gives the plan's
// line: after a judgement where its file was gone too, and whatever the case of the extensions.
struct CasRejugement {
    const char* nom;
    CasseExtension extension;
    QString premiere; // the line of "a.Jpg"
};

void PrintTo(const CasRejugement& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class PlanRejuge : public ::testing::TestWithParam<CasRejugement> {};

TEST_P(PlanRejuge, UneEntreeJugeeDeNouveauGardeSaLigne) {
    // "sanspoint" and "c.jpeg" find their names taken.
    const FaitsPlan faits = FaitsDe({"a.Jpg", "sanspoint", "c.jpeg"}, {}, {"2.jpeg", "3"});
    // With names as keys, c.jpeg comes second and sanspoint third. The first wants 2 with its
    // extension and meets 2.jpeg; the other has no extension, wants plain 3 and meets that.
    const QStringList rapport = {GetParam().premiere, QString::fromUtf8("2 existe déjà !"),
                                 QString::fromUtf8("3 existe déjà !")};
    test::SystemeFichiersFactice aucunFichier;
    const ContexteNommage contexte = ContexteDe("<Num>", 3, aucunFichier);
    // Given to both the plan and EtatNoms: with different options the second judgement could build
    // another name than the plan did.
    const OptionsPlan options{false, GetParam().extension};
    PlanRenommage plan = PlanifieRenommage(contexte, faits, options, 2);
    ASSERT_EQ(test::RapportDuPlan(plan).join(u'|').toStdString(), rapport.join(u'|').toStdString());

    // By reference, since jugeGroupe rewrites the entry in place and the final check reads the
    // plan again.
    for (EntreePlan& entree : plan.entrees) {
        // A fresh state for each entry starts from the folder as listed, without the earlier
        // renames. No line changes for it, because the names in the way, 2.jpeg and 3, belong to
        // files that are not listed.
        EtatNoms etat(faits, options);
        const NomNatif ailleurs{"ailleurs"};
        etat.renomme(entree.ancien, ailleurs); // gone when it is judged
        etat.jugeGroupe({&entree, 1});
        EXPECT_EQ(entree.ligneRapport(), entree.ancien.texte() + QStringLiteral(" non trouvé !"));
        etat.renomme(ailleurs, entree.ancien); // back
        etat.jugeGroupe({&entree, 1});
        // Any line of the report passes here; the comparison after the loop ties each line to its
        // place.
        EXPECT_TRUE(rapport.contains(entree.ligneRapport())) << entree.ligneRapport().toStdString();
    }
    EXPECT_EQ(test::RapportDuPlan(plan), rapport);
}

// The mixed case of a.Jpg gives three different results; from a.jpg, lower case and unchanged
// would look alike.
INSTANTIATE_TEST_SUITE_P(
    Extensions, PlanRejuge,
    ::testing::Values(CasRejugement{"majuscules", CasseExtension::Majuscules, "a.Jpg -> 1.JPG"},
                      CasRejugement{"minuscules", CasseExtension::Minuscules, "a.Jpg -> 1.jpg"},
                      CasRejugement{"telle_quelle", CasseExtension::TelleQuelle, "a.Jpg -> 1.Jpg"}),
    [](const ::testing::TestParamInfo<CasRejugement>& info) {
        return std::string(info.param.nom);
    });

TEST(PlanRefait, UnDossierIlisibleNeDonneQueSonErreur) {
    test::SystemeFichiersFactice systeme;
    systeme.ajouteFichier(kDossier, QStringLiteral("a.jpg"));
    // Listing the folder's names fails although the file was added; the text given here ends up
    // inside the error expected below.
    systeme.injecteEchec(test::OperationFichier::NomsDuDossier, {EACCES, "permission refusée"});
    ContexteNommage contexte = ContexteDe("<Num>", 1, systeme);

    const FaitsPlan faits = LitFaitsPlan(contexte, CheminNatif::depuisTexte(kDossier), {{"a.jpg"}},
                                         TriFichiers::ParNom, 1);

    EXPECT_EQ(faits.erreur, QString::fromUtf8("Impossible de lire le dossier /photos : "
                                              "permission refusée."));
    EXPECT_TRUE(faits.faits.empty());
    EXPECT_TRUE(PlanifieRenommage(contexte, faits, {}, 1).entrees.empty());
}

// A catalogue that cannot be read stops the run at its first file; the rest is not reached.
TEST(PlanArrete, CatalogueIllisible) {
    const FaitsPlan faits = FaitsDe({"a.jpg", "b.jpg"});
    ReglagesModele reglages;
    reglages.Modele = "<Num>";
    test::SystemeFichiersFactice aucunFichier; // a plan reads nothing
    // Built by hand because ContexteDe supplies a catalogue: here the pointer is null and the text
    // beside it becomes the plan's error.
    const ContexteNommage contexte(reglages, 2, {nullptr, QStringLiteral("illisible")}, nullptr,
                                   aucunFichier);

    const PlanRenommage plan = PlanifieRenommage(contexte, faits, {}, 1);

    ASSERT_EQ(plan.entrees.size(), 2u);
    EXPECT_TRUE(plan.entrees[0].arrete);
    EXPECT_EQ(plan.entrees[0].issue, IssueFichier::NonTraite);
    EXPECT_EQ(plan.entrees[1].issue, IssueFichier::NonTraite);
    EXPECT_EQ(plan.erreur, "illisible");
    // An untreated entry gives no report line, so the error is the only message.
    EXPECT_TRUE(test::RapportDuPlan(plan).isEmpty());
    EXPECT_EQ(plan.messages(), QStringList{"illisible"});
}

} // namespace
} // namespace kalvimbra
