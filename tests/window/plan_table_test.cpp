// SPDX-License-Identifier: GPL-3.0-or-later
// The rename plan as the window's table shows it: each file's names and mark, in the list's order.

#include "window/plan_table.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Builds rename plans by hand, gives them to a ModelePlan and reads back its cells, tooltips and
// sign through data(), with no window and no file on disk. Entree makes one plan entry and Faits
// the facts that go with it. The first test follows three files from the bare list to the plan.
// The parameterized test puts one file through each outcome and checks its mark, new name and
// tooltip together. The model matches an entry to its row by position, so position and the order
// of the facts' files must agree.
EntreePlan Entree(qsizetype position, const char* ancien, const char* nouveau, IssueFichier issue,
                  const char* ligne) {
    // The names are raw bytes and may be invalid UTF-8, while the report line is decoded here and
    // has to be valid.
    EntreePlan entree;
    entree.position = position;
    entree.ancien = {ancien};
    entree.nouveau = {nouveau};
    entree.issue = issue;
    entree.ligne = QString::fromUtf8(ligne);
    // A placeholder for the generated name. The expected cells below come from nouveau or ancien,
    // so an x in the table would show that the model read the wrong field.
    entree.genere.nom = QStringLiteral("x");
    return entree;
}

// Facts of files that are there, with a shot date read from EXIF.
std::shared_ptr<FaitsPlan> Faits(std::vector<NomNatif> fichiers) {
    // The model takes the facts as a shared pointer, so a test can still change them through its
    // own copy until it hands them over.
    auto faits = std::make_shared<FaitsPlan>();
    faits->fichiers = std::move(fichiers);
    // One fact for each file, at the same index. The size is read from the member because the
    // parameter has just been moved from.
    faits->faits.resize(faits->fichiers.size());
    for (FaitsListe& fait : faits->faits) {
        // Defaults for the plain case: the file exists and its dates were read. A test that needs
        // a missing shot date overwrites the source afterwards.
        fait.lus.existe = true;
        fait.lus.dates.ok = true;
        fait.lus.sourceCliche = SourceDateCliche::ExifDateTimeOriginal;
    }
    return faits;
}

// Checks that rows follow position: the entries come as 2, 0, 1, so a model that kept the plan's
// order would show c.jpg on row 0. The byte FF is not valid UTF-8 and must appear as one U+FFFD,
// without disturbing the match between the file and its entry.
TEST(TableDuPlan, MontreChaqueFichierALaPlaceDeLaListe) {
    PlanRenommage plan;
    // In the order of numbering, not the list's.
    plan.entrees = {
        Entree(2, "c.jpg", "1.JPG", IssueFichier::Renomme, "c.jpg -> 1.JPG"),
        Entree(0, "a.jpg", "2.JPG", IssueFichier::Renomme, "a.jpg -> 2.JPG"),
        Entree(1, "b\xff.jpg", "3.JPG", IssueFichier::Renomme, "b.jpg -> 3.JPG"),
    };
    ModelePlan modele;
    // The file list alone already gives the three rows. The new names stay empty until
    // definitPlan.
    modele.definitFichiers({{"a.jpg"}, {"b\xff.jpg"}, {"c.jpg"}});
    ASSERT_EQ(modele.rowCount(), 3);
    ASSERT_EQ(modele.columnCount(), 3);
    const auto texte = [&modele](int ligne, int colonne) {
        return modele.data(modele.index(ligne, colonne)).toString();
    };
    // The names at once, the new names with the plan.
    EXPECT_EQ(texte(1, ModelePlan::ColonneAncien), QStringLiteral("b\uFFFD.jpg"));
    // Checked before definitPlan, since afterwards this cell holds 3.JPG.
    EXPECT_EQ(texte(1, ModelePlan::ColonneNouveau), QString());
    // The facts list the same three files in the same order as definitFichiers, so the rows keep
    // their places when the plan arrives.
    modele.definitPlan(Faits({{"a.jpg"}, {"b\xff.jpg"}, {"c.jpg"}}), plan);
    const QStringList attendus = {QStringLiteral("a.jpg|2.JPG|"),
                                  QStringLiteral("b\uFFFD.jpg|3.JPG|"),
                                  QStringLiteral("c.jpg|1.JPG|")};
    // Each row is compared as one string, old name, new name and mark. The trailing bar stands for
    // an empty mark, which is what a plain rename shows.
    for (int ligne = 0; ligne < 3; ++ligne) {
        EXPECT_EQ(texte(ligne, 0) + u'|' + texte(ligne, 1) + u'|' + texte(ligne, 2),
                  attendus[ligne]);
    }
    // Sorting by the present names is the list's order.
    EXPECT_EQ(modele.data(modele.index(2, ModelePlan::ColonneAncien), ModelePlan::RoleTri), 2);
    // Column 1 is the new name, the same numbering that the loop above relies on.
    EXPECT_EQ(modele.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Nouveau nom"));
}

// One outcome of the plan and what the table must show for it. The first five fields are input,
// the last three are expected. nom becomes the end of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct CasMarque {
    const char* nom;
    EntreePlan entree;
    SourceDateCliche source;
    bool avecCliche; // the name shows the shot date
    QString message; // the facts' shot-date message
    QString marque;
    QString nouveau;   // the new name shown
    QStringList bulle; // the tooltip's lines
};

// Holds no state: each case builds its own facts, plan and model.
class MarqueDuPlan : public testing::TestWithParam<CasMarque> {};

// Lays the case's source, message and date over the default facts, then asks the model for the
// three texts and the sign of its single row.
TEST_P(MarqueDuPlan, DitCeQueLeRenommageFera) {
    const CasMarque& cas = GetParam();
    auto faits = Faits({cas.entree.ancien});
    // The facts are completed before definitPlan, so the model has them when it works out the
    // mark.
    faits->faits[0].lus.sourceCliche = cas.source;
    faits->faits[0].lus.message = cas.message;
    // The date that the name falls back on. The tooltips of the cases without a date quote it as
    // 01/01/2000 00:00:00.
    faits->faits[0].lus.cliche = {QDate(2000, 1, 1), QTime(0, 0)};
    PlanRenommage plan;
    plan.entrees = {cas.entree};
    // Entree has no parameter for this flag, so it is set on the plan's copy of the entry.
    plan.entrees[0].genere.avecCliche = cas.avecCliche;
    ModelePlan modele;
    // No definitFichiers here: the single row comes from the facts' own file list.
    modele.definitPlan(faits, plan);
    ASSERT_EQ(modele.rowCount(), 1);
    EXPECT_EQ(modele.data(modele.index(0, ModelePlan::ColonneMarque)).toString(), cas.marque);
    EXPECT_EQ(modele.data(modele.index(0, ModelePlan::ColonneNouveau)).toString(), cas.nouveau);
    EXPECT_EQ(modele.data(modele.index(0, ModelePlan::ColonneAncien), Qt::ToolTipRole).toString(),
              cas.bulle.join(u'\n'));
    // Every mark has its sign; a plain rename none.
    EXPECT_EQ(modele.data(modele.index(0, ModelePlan::ColonneMarque), Qt::DecorationRole).isNull(),
              cas.marque.isEmpty());
}

// The issue is Refuse, as for an invalid name. Only the tropLong flag makes the mark "trop long"
// instead of "refusé" and adds the second tooltip line. Entree does not take that flag, hence this
// function.
EntreePlan TropLong() {
    EntreePlan entree = Entree(0, "a.jpg", "aaaa.JPG", IssueFichier::Refuse,
                               "a.jpg n'a pas pu être renommé : nom trop long");
    entree.tropLong = true;
    return entree;
}

// Given as the facts' message in two cases: it reaches the tooltip in DateIllisible, where the
// name shows the shot date, and stays out of it in SansDateInutile, where the name does not.
const QString kMessage = QStringLiteral("Kalvimbra n'a pas réussi à convertir la date de a.jpg");

// The mark "sans date" needs three things at once: a rename, no date source and a name that shows
// the shot date. Drop the last, as in SansDateInutile, and the mark is empty again. An empty new
// name is shown as such for Refuse and Absent, but GardeSansDate shows a.jpg, the name the file
// keeps. Each tooltip begins with the entry's own report line, and explanations follow it.
INSTANTIATE_TEST_SUITE_P(
    ChaqueIssue, MarqueDuPlan,
    testing::Values(
        CasMarque{"Renomme",
                  Entree(0, "a.jpg", "1.JPG", IssueFichier::Renomme, "a.jpg -> 1.JPG"),
                  SourceDateCliche::ExifDateTimeOriginal,
                  true,
                  {},
                  {},
                  "1.JPG",
                  {"a.jpg -> 1.JPG"}},
        CasMarque{"Pris",
                  Entree(0, "a.jpg", "b.JPG", IssueFichier::ExisteDeja, "b existe déjà !"),
                  SourceDateCliche::ExifDateTimeOriginal,
                  false,
                  {},
                  "pris",
                  "b.JPG",
                  {"b existe déjà !",
                   "Un autre fichier porte déjà ce nom : celui-ci garderait le sien."}},
        CasMarque{"TropLong",
                  TropLong(),
                  SourceDateCliche::ExifDateTimeOriginal,
                  false,
                  {},
                  "trop long",
                  "aaaa.JPG",
                  {"a.jpg n'a pas pu être renommé : nom trop long",
                   "Le nouveau nom est plus long que ce que le système de fichiers du dossier "
                   "accepte."}},
        CasMarque{"Refuse",
                  Entree(0, "a.jpg", "", IssueFichier::Refuse,
                         "a.jpg n'a pas pu être renommé : nom de fichier invalide"),
                  SourceDateCliche::ExifDateTimeOriginal,
                  false,
                  {},
                  "refusé",
                  "",
                  {"a.jpg n'a pas pu être renommé : nom de fichier invalide"}},
        CasMarque{
            "DejaSelonModele",
            Entree(0, "a.jpg", "a.JPG", IssueFichier::DejaSelonModele, "a déjà selon le modèle."),
            SourceDateCliche::ExifDateTimeOriginal,
            false,
            {},
            "gardé",
            "a.JPG",
            {"a déjà selon le modèle."}},
        CasMarque{"GardeSansDate",
                  Entree(0, "a.jpg", "", IssueFichier::GardeSansDate,
                         "a.jpg garde son nom : pas de date de prise de vue."),
                  SourceDateCliche::Aucune,
                  true,
                  {},
                  "gardé",
                  "a.jpg",
                  {"a.jpg garde son nom : pas de date de prise de vue."}},
        // Named with the fallback date: no date at all, or one that could not be read.
        CasMarque{"SansDate",
                  Entree(0, "a.jpg", "2000.JPG", IssueFichier::Renomme, "a.jpg -> 2000.JPG"),
                  SourceDateCliche::Aucune,
                  true,
                  {},
                  "sans date",
                  "2000.JPG",
                  {"a.jpg -> 2000.JPG",
                   "Pas de date de prise de vue : le nom prend le 01/01/2000 00:00:00."}},
        CasMarque{"DateIllisible",
                  Entree(0, "a.jpg", "2000.JPG", IssueFichier::Renomme, "a.jpg -> 2000.JPG"),
                  SourceDateCliche::Aucune,
                  true,
                  kMessage,
                  "sans date",
                  "2000.JPG",
                  {"a.jpg -> 2000.JPG",
                   "Pas de date de prise de vue : le nom prend le 01/01/2000 00:00:00.", kMessage}},
        // A name that does not show the shot date is not made without one.
        CasMarque{"SansDateInutile",
                  Entree(0, "a.jpg", "1.JPG", IssueFichier::Renomme, "a.jpg -> 1.JPG"),
                  SourceDateCliche::Aucune,
                  false,
                  kMessage,
                  {},
                  "1.JPG",
                  {"a.jpg -> 1.JPG"}},
        CasMarque{"Absent",
                  Entree(0, "a.jpg", "", IssueFichier::NonTrouve, "a.jpg non trouvé !"),
                  SourceDateCliche::Aucune,
                  false,
                  {},
                  "absent",
                  "",
                  {"a.jpg non trouvé !"}}),
    [](const testing::TestParamInfo<CasMarque>& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra::test
