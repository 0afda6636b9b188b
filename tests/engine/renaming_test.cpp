// SPDX-License-Identifier: GPL-3.0-or-later
// NomFichierGenere: tokens, precision, the safety step, the three options, the folder name, and a
// catalogue that cannot be read.

#include "common/engine_fixtures.h"
#include "engine/catalogue.h"
#include "engine/renaming.h"
#include "kept/single_expansion.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::LocaleImposee;
using namespace Qt::StringLiterals;

// Checks the names NomFichierGenere builds from a template, a catalogue file on disk and the facts
// of one photo, and the folder names NomDuDossier takes from paths. The catalogue path, the
// folder, the template and the options travel in ReglagesModele, so a test sets them before the
// call. The expected results fix one order of work: the catalogue lines replace their tokens from
// first to last, then forbidden characters, spaces, text replacement and accents are handled in
// turn. An error comes with an empty name and a false precision flag.
FaitsFichier FaitsDeTest() {
    FaitsFichier faits;
    faits.Num = QStringLiteral("07");
    faits.DateHeureModification = QDateTime(QDate(2003, 12, 1), QTime(15, 50, 0));
    faits.DateHeureCreation = QDateTime(QDate(2003, 11, 30), QTime(10, 0, 0));
    faits.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0));
    faits.NomFichier = QStringLiteral("IMG_0042");
    return faits;
}

// GoogleTest builds a new object of this class for each test and each case, so a test may change
// reglages_ without restoring it.
class Expansion : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        reglages_.CheminParametres = CheminNatif::depuisTexte(
            test::EcritCatalogue(dossier_.path(), test::LignesCatalogueDeTest()));
        reglages_.Dossier = QStringLiteral("/photos/vacances");
    }

    QTemporaryDir dossier_;
    ReglagesModele reglages_;
    // A member, so that it is in place before SetUp and lasts through the test body.
    LocaleImposee locale_{test::LocaleFrancaise()};
};

struct CasExpansion {
    const char* nom;
    QString modele;
    QString nomFichier; // empty: IMG_0042
    std::function<void(ReglagesModele&)> options;
    QString attendu;
    // Expected flag. In the table it is true once a number or the old name has been put in, or a
    // date together with a time; a date alone, a time alone, the folder alone or fixed text gives
    // false.
    bool assezPrecis;
};

// GoogleTest finds this overload through the namespace of CasExpansion, so it has to stay beside
// the type; without it a failure prints the bytes of the structure.
void PrintTo(const CasExpansion& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class CasDExpansion : public Expansion, public testing::WithParamInterface<CasExpansion> {};

TEST_P(CasDExpansion, DonneLeNomEtLaPrecision) {
    const CasExpansion& cas = GetParam();
    reglages_.Modele = cas.modele;
    if (cas.options)
        cas.options(reglages_);
    FaitsFichier faits = FaitsDeTest();
    if (!cas.nomFichier.isEmpty())
        faits.NomFichier = cas.nomFichier;

    const NomGenere resultat = NomFichierGenere(reglages_, faits);
    ASSERT_TRUE(resultat.ok()) << qPrintable(resultat.erreur);
    EXPECT_EQ(resultat.nom, cas.attendu);
    EXPECT_EQ(resultat.assezPrecis, cas.assezPrecis);
}

void SansEspaces(ReglagesModele& r) {
    r.SansEspa = true;
    // Needed for spaces to vanish: when RempEspa is left alone, a space becomes an underscore, as
    // the case EspacesAvantRemplacement shows. Forbidden characters that were turned into spaces
    // vanish too, so a:b*c gives abc.
    r.RempEspa.clear();
}

// The slash and the backslash become hyphens; the colon, star, question mark, angle brackets and
// double quote become one space each. This is why the unknown token Inconnu leaves its text
// between spaces. An old name that is itself the Nom token is not expanded again by the same
// catalogue line and ends as nom between two spaces, whereas an old name holding the Num token
// gives x07, because the line for Num comes later. An accented capital loses its case with its
// accent: École gives ecole.
INSTANTIATE_TEST_SUITE_P(
    Cas, CasDExpansion,
    testing::Values(
        CasExpansion{"JetonDansUneAutreCasse", "<nom>_<NUM>", {}, {}, "IMG_0042_07", true},
        CasExpansion{"MemeJetonDeuxFois", "<Num>-<num>", {}, {}, "07-07", true},
        CasExpansion{"DateSansHeureImprecise", "<DateCli>", {}, {}, "2003-11-29", false},
        CasExpansion{"HeureSansDateImprecise", "<HeureCli>", {}, {}, "07 55", false},
        CasExpansion{"DateDeCreationEtHeureDeModification",
                     "<DateCrea> <HeureModif>",
                     {},
                     {},
                     "2003-11-30 15-50-00",
                     true},
        CasExpansion{
            "DateEtHeureDuCliche", "<DateModif> <HeureCrea>", {}, {}, "01-12-2003 10h00", true},
        CasExpansion{"DossierSeulImprecis", "<Dossier>", {}, {}, "vacances", false},
        CasExpansion{
            "SansVariableSeulesLesEtapesFinales", "Photo: a*b?c", {}, {}, "Photo  a b c", false},
        CasExpansion{
            "CaracteresInterdits", "a/b\\c:d*e>f?g<h\"i", {}, {}, "a-b-c d e f g h i", false},
        CasExpansion{"EspacesSupprimesMemeCeuxDesCaracteresInterdits",
                     "a:b*c>d?e<f\"g h",
                     {},
                     SansEspaces,
                     "abcdefgh",
                     false},
        CasExpansion{"EspacesRemplacesParUnTexteLong",
                     "a b",
                     {},
                     [](ReglagesModele& r) {
                         r.SansEspa = true;
                         r.RempEspa = QStringLiteral("__");
                     },
                     "a__b",
                     false},
        CasExpansion{"RemplacementSensibleALaCasse", "<nom> img", "IMG_1",
                     [](ReglagesModele& r) {
                         r.RemplTexte = true;
                         r.TextRempla1 = QStringLiteral("IMG");
                         r.TextRempla2 = QStringLiteral("Photo");
                     },
                     "Photo_1 img", true},
        CasExpansion{"RemplacementParRien", "<Nom>", "IMG_1",
                     [](ReglagesModele& r) {
                         // TextRempla2 stays unset, and its default replaces the found text by
                         // nothing: IMG_1 loses IMG_ and leaves 1.
                         r.RemplTexte = true;
                         r.TextRempla1 = QStringLiteral("IMG_");
                     },
                     "1", true},
        CasExpansion{"RemplacementDecocheSansEffet", "<Nom>", "IMG_1",
                     [](ReglagesModele& r) { r.TextRempla1 = QStringLiteral("IMG"); }, "IMG_1",
                     true},
        CasExpansion{"RechercheVideSansEffet", "<Nom>", "IMG_1",
                     [](ReglagesModele& r) {
                         r.RemplTexte = true;
                         r.TextRempla2 = QStringLiteral("x");
                     },
                     "IMG_1", true},
        CasExpansion{"EspacesAvantRemplacement",
                     "a b",
                     {},
                     [](ReglagesModele& r) {
                         // Spaces are handled first: a b becomes a_b with the default underscore,
                         // then the underscore becomes a plus sign. In the other order the search
                         // would find no underscore and the result would be a_b.
                         r.SansEspa = true;
                         r.RemplTexte = true;
                         r.TextRempla1 = QStringLiteral("_");
                         r.TextRempla2 = QStringLiteral("+");
                     },
                     "a+b",
                     false},
        CasExpansion{"AccentsEnleves", "École <Nom>", "Été ñ à",
                     [](ReglagesModele& r) { r.SansAccent = true; }, "ecole ete ñ a", true},
        CasExpansion{"AccentsGardesSansOption", "École <Nom>", "Été", {}, "École Été", true},
        CasExpansion{"AccentsEnlevesApresRemplacement",
                     "cafe",
                     {},
                     [](ReglagesModele& r) {
                         // Accents go last: cafe becomes café through the replacement, then cafe
                         // again. Removing them first would leave café.
                         r.RemplTexte = true;
                         r.TextRempla1 = QStringLiteral("e");
                         r.TextRempla2 = QStringLiteral("é");
                         r.SansAccent = true;
                     },
                     "cafe",
                     false},
        CasExpansion{"OptionsNonVerifieesEnsuite",
                     "a b",
                     {},
                     [](ReglagesModele& r) {
                         r.SansEspa = true;
                         r.RempEspa = QStringLiteral("/:");
                     },
                     "a/:b",
                     false},
        CasExpansion{"BarreVerticaleGardee", "<Nom>|x", "a|b", {}, "a|b|x", true},
        CasExpansion{"CaractereDeControleGarde", "a\tb", {}, {}, "a\tb", false},
        CasExpansion{"AncienNomAvecJetonDUneLigneSuivante", "<Nom>", "x<Num>", {}, "x07", true},
        CasExpansion{
            "AncienNomAvecSonPropreJetonNonRedeveloppe", "<Nom>", "<nom>", {}, " nom ", true},
        CasExpansion{"JetonInconnuLaisse", "<Inconnu> <Num>", {}, {}, " Inconnu  07", true}),
    [](const testing::TestParamInfo<CasExpansion>& info) { return std::string(info.param.nom); });

// Names copied from some systems hold a letter followed by a combining accent. With the option,
// the name is composed before its accents go; without it, the name keeps the form it has. A lone
// surrogate (a byte of a name that is not UTF-8) is kept, and so is an accent that follows it.
struct CasAccentDecompose {
    const char* nom;
    QString ancienNom;
    bool sansAccent;
    QString attendu;
};

void PrintTo(const CasAccentDecompose& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class AccentsDecomposes : public Expansion,
                          public testing::WithParamInterface<CasAccentDecompose> {};

TEST_P(AccentsDecomposes, SontEnlevesApresComposition) {
    const CasAccentDecompose& cas = GetParam();
    reglages_.Modele = QStringLiteral("<Nom>");
    reglages_.SansAccent = cas.sansAccent;
    FaitsFichier faits = FaitsDeTest();
    faits.NomFichier = cas.ancienNom;

    const NomGenere resultat = NomFichierGenere(reglages_, faits);

    ASSERT_TRUE(resultat.ok()) << qPrintable(resultat.erreur);
    EXPECT_EQ(resultat.nom, cas.attendu);
}

// With the option, e followed by U+0301 is first composed to é and then reduced to e. Composition
// also reaches letters that keep their accent: n with U+0303 comes back as the single character
// U+00F1 and a with U+0301 as U+00E1, since neither is among those reduced. After the lone
// surrogate U+DCE9 the accent has no letter to join and stays, while the e and accent that follow
// still become e.
INSTANTIATE_TEST_SUITE_P(
    Noms, AccentsDecomposes,
    testing::Values(CasAccentDecompose{"AiguDecompose", u"e\u0301te\u0301"_s, true, u"ete"_s},
                    CasAccentDecompose{"DejaCompose", u"\u00e9t\u00e9"_s, true, u"ete"_s},
                    CasAccentDecompose{"MajusculeDecomposee", u"E\u0301cole"_s, true, u"ecole"_s},
                    CasAccentDecompose{"CedilleEtTremaDecomposes", u"c\u0327a A\u0308"_s, true,
                                       u"ca a"_s},
                    CasAccentDecompose{"AccentHorsDeLaListeComposeEtGarde", u"n\u0303a\u0301"_s,
                                       true, u"\u00f1\u00e1"_s},
                    CasAccentDecompose{"SansOptionLeNomResteDecompose", u"e\u0301te\u0301"_s, false,
                                       u"e\u0301te\u0301"_s},
                    CasAccentDecompose{"SurrogatSeulGarde", u"caf\xDCE9"_s, true, u"caf\xDCE9"_s},
                    CasAccentDecompose{"AccentApresUnSurrogatSeulGarde",
                                       u"\xDCE9\u0301"
                                       u"e\u0301"_s,
                                       true,
                                       u"\xDCE9\u0301"
                                       u"e"_s}),
    [](const testing::TestParamInfo<CasAccentDecompose>& info) {
        return std::string(info.param.nom);
    });

// The first two lines fail on their kind, written datecliché and DateCliche where DateCliché is
// expected, so tokens A and B stay in the text. The third has no token. The fourth has a space
// after its token, and the template has none there, so C stays as well. The fifth counts in spite
// of its extra field and turns D into 2003.
TEST_F(Expansion, LesLignesInconnuesOuSansJetonNeComptentPas) {
    QStringList lignes = {
        QStringLiteral("datecliché\tmauvaise casse\t<A>\tyyyy"),
        QStringLiteral("DateCliche\tsans accent\t<B>\tyyyy"),
        QStringLiteral("NumFichier\tjeton vide\t\t"),
        QStringLiteral("NumFichier\tjeton avec espace\t<C> "),
        QStringLiteral("DateCliché\tchamp en trop\t<D>\tyyyy\tmm"),
        QStringLiteral(""),
    };
    reglages_.CheminParametres =
        CheminNatif::depuisTexte(test::EcritCatalogue(dossier_.path(), lignes));
    reglages_.Modele = QStringLiteral("<A><B><C><D>");
    const NomGenere resultat = NomFichierGenere(reglages_, FaitsDeTest());
    EXPECT_EQ(resultat.nom, QStringLiteral(" A  B  C 2003"));
    // A date alone does not set the flag; a NumFichier line that counted would.
    EXPECT_FALSE(resultat.assezPrecis);
}

TEST_F(Expansion, UneValeurPeutEtreDeveloppeeParUneLigneSuivante) {
    // The pattern of the first line writes the token of the second.
    reglages_.CheminParametres = CheminNatif::depuisTexte(
        test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateCliché\td\t<D>\t\"<N>\"yyyy"),
                                               QStringLiteral("NumFichier\tn\t<N>")}));
    // Expands in two steps: token D gives the text of token N followed by 2003, then the second
    // catalogue line replaces N by 07, hence 072003.
    reglages_.Modele = QStringLiteral("<D>");
    const NomGenere resultat = NomFichierGenere(reglages_, FaitsDeTest());
    EXPECT_EQ(resultat.nom, QStringLiteral("072003"));
    EXPECT_TRUE(resultat.assezPrecis);
}

TEST_F(Expansion, LeDrapeauSuitLeGenreEtNonLeMotif) {
    // A date kind whose pattern writes hours still counts as a date.
    reglages_.CheminParametres = CheminNatif::depuisTexte(
        test::EcritCatalogue(dossier_.path(), {QStringLiteral("DateModif\td\t<H1>\thh"),
                                               QStringLiteral("DateCliché\td\t<H2>\tnn")}));
    reglages_.Modele = QStringLiteral("<H1><H2>");
    // Both lines are of a date kind and none is of a time kind, so the flag stays false whatever
    // the patterns write.
    EXPECT_FALSE(NomFichierGenere(reglages_, FaitsDeTest()).assezPrecis);
}

TEST_F(Expansion, LeNomDuDossierVientDuDernierComposant) {
    reglages_.Modele = QStringLiteral("<Dossier>");
    reglages_.Dossier = QStringLiteral("/photos/Été 2003/");
    EXPECT_EQ(NomFichierGenere(reglages_, FaitsDeTest()).nom, QStringLiteral("Été 2003"));
    reglages_.Dossier = QStringLiteral("/");
    // A root has no name, so the token is replaced by nothing. QString() equals any empty string,
    // null or not.
    EXPECT_EQ(NomFichierGenere(reglages_, FaitsDeTest()).nom, QString());
}

struct CasDossier {
    const char* nom;
    QString chemin;
    QString attendu;
};

void PrintTo(const CasDossier& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class NomDeDossier : public testing::TestWithParam<CasDossier> {};

TEST_P(NomDeDossier, EstLeDernierComposant) {
    EXPECT_EQ(NomDuDossier(GetParam().chemin), GetParam().attendu);
}

// Slashes and backslashes both separate, on whatever system the test runs, even mixed in one path.
// A drive root, with or without its backslash, has no folder name. In a share path the server and
// the share together form the root, so these two alone give nothing and the first name comes from
// the component after them, here 2003.
INSTANTIATE_TEST_SUITE_P(
    Chemins, NomDeDossier,
    testing::Values(CasDossier{"Posix", "/photos/vacances", "vacances"},
                    CasDossier{"PosixSeparateurFinal", "/photos/vacances/", "vacances"},
                    CasDossier{"RacinePosix", "/", ""}, CasDossier{"RacinePosixDoublee", "//", ""},
                    CasDossier{"Vide", "", ""}, CasDossier{"RacineDeLecteur", "C:\\", ""},
                    CasDossier{"LecteurSansSeparateur", "C:", ""},
                    CasDossier{"Windows", "C:\\Photos\\Noël", "Noël"},
                    CasDossier{"DeuxSortesDeSeparateurs", "/photos\\2003", "2003"},
                    CasDossier{"RacineDePartage", "\\\\serveur\\partage", ""},
                    CasDossier{"RacineDePartageAvecSeparateur", "\\\\serveur\\partage\\", ""},
                    CasDossier{"DossierDUnPartage", "\\\\serveur\\partage\\2003", "2003"},
                    CasDossier{"Relatif", "vacances", "vacances"}),
    [](const testing::TestParamInfo<CasDossier>& info) { return std::string(info.param.nom); });

TEST_F(Expansion, UnCatalogueIntrouvableDonneUneErreur) {
    reglages_.CheminParametres =
        CheminNatif::depuisTexte(dossier_.filePath(QStringLiteral("absent.dat")));
    reglages_.Modele = QStringLiteral("<Num>");
    const NomGenere resultat = NomFichierGenere(reglages_, FaitsDeTest());
    EXPECT_EQ(resultat.genreErreur, ErreurNom::CatalogueIllisible);
    EXPECT_TRUE(resultat.erreur.startsWith(QStringLiteral("Impossible de lire le fichier ") +
                                           reglages_.CheminParametres.texte()))
        << qPrintable(resultat.erreur);
    // An error leaves no partial name, and the flag stays false although the template holds the
    // number token.
    EXPECT_TRUE(resultat.nom.isEmpty());
    EXPECT_FALSE(resultat.assezPrecis);
}

TEST_F(Expansion, UnDossierALaPlaceDuCatalogueDonneUneErreur) {
    reglages_.CheminParametres = CheminNatif::depuisTexte(dossier_.path());
    reglages_.Modele = QStringLiteral("<Num>");
    EXPECT_FALSE(NomFichierGenere(reglages_, FaitsDeTest()).ok());
}

// The first line alone would give the name, yet a second line of 40000 characters makes the whole
// call fail: a catalogue is not used in part. The message counts lines from 1.
TEST_F(Expansion, UneLigneTropLongueDonneUneErreur) {
    reglages_.CheminParametres = CheminNatif::depuisTexte(test::EcritCatalogue(
        dossier_.path(), {QStringLiteral("NumFichier\tn\t<Num>"), QString(40000, u'x')}));
    reglages_.Modele = QStringLiteral("<Num>");
    const NomGenere resultat = NomFichierGenere(reglages_, FaitsDeTest());
    EXPECT_EQ(resultat.erreur, QStringLiteral("Impossible de lire le fichier ") +
                                   reglages_.CheminParametres.texte() +
                                   QStringLiteral(" : la ligne 2 est trop longue."));
}

// A failed read must not be remembered: the same path fails while the file is away and works as
// soon as it is back, with no other change to the settings.
TEST_F(Expansion, UnCatalogueRetrouveSertALAppelSuivant) {
    const QString chemin = reglages_.CheminParametres.texte();
    ASSERT_TRUE(QFile::rename(chemin, chemin + QStringLiteral(".cache")));
    reglages_.Modele = QStringLiteral("<Num>");
    EXPECT_FALSE(NomFichierGenere(reglages_, FaitsDeTest()).ok());
    ASSERT_TRUE(QFile::rename(chemin + QStringLiteral(".cache"), chemin));
    EXPECT_EQ(NomFichierGenere(reglages_, FaitsDeTest()).nom, QStringLiteral("07"));
}

TEST(ExpansionExemple, LeFichierExempleDonneLesValeursDeLEcran) {
    QTemporaryDir dossier;
    LocaleImposee locale(test::LocaleFrancaise());
    ReglagesModele reglages;
    reglages.CheminParametres = CheminNatif::depuisTexte(
        test::EcritCatalogue(dossier.path(), test::LignesCatalogueDeTest()));
    reglages.Modele = QStringLiteral("<Nom> <Num> <DateModif> <HeureModif> <DateCrea> <HeureCli>");
    EXPECT_EQ(NomFichierGenere(reglages, FaitsExemple()).nom,
              QStringLiteral("Exemple à tester 1 01-12-2003 15-50-00 2003-11-30 07 55"));
}

} // namespace
} // namespace kalvimbra

// Tokens are matched with case ignored, accented letters included (É finds é), in the template
// and inside a value that an earlier line of the catalogue put in.

namespace kalvimbra {
namespace {

// Has its own catalogue since the tokens here carry accents. The order of its lines matters: Nom
// comes first, so tokens found in the old name are still ahead of the lines that replace them.
class JetonsAccentues : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        reglages_.CheminParametres = CheminNatif::depuisTexte(test::EcritCatalogue(
            dossier_.path(), {QStringLiteral("NomFichier\tAncien nom\t<Nom>"),
                              QStringLiteral("NumFichier\tNuméro\t<Numéro>"),
                              QStringLiteral("DateCliché\tAnnée du cliché\t<Année>\tyyyy")}));
        faits_.Num = QStringLiteral("07");
        faits_.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55));
        faits_.DateHeureCreation = faits_.DateHeureCliche;
        faits_.DateHeureModification = faits_.DateHeureCliche;
        faits_.NomFichier = QStringLiteral("IMG");
    }

    QTemporaryDir dossier_;
    ReglagesModele reglages_;
    FaitsFichier faits_;
    test::LocaleImposee locale_{test::LocaleFrancaise()};
};

TEST_F(JetonsAccentues, UnJetonEnMajusculesAccentueesEstTrouve) {
    reglages_.Modele = QStringLiteral("<ANNÉE>-<NUMÉRO>");
    const NomGenere resultat = NomFichierGenere(reglages_, faits_);
    EXPECT_EQ(resultat.nom, QStringLiteral("2003-07"));
    EXPECT_TRUE(resultat.assezPrecis);
}

TEST_F(JetonsAccentues, UnJetonDansUneValeurPrecedenteEnAutreCasseEstRemplace) {
    // Expands line by line: the Nom token gives this text, the second line puts 07 in place of
    // NUMÉRO and the third puts 2003 in place of année. Brackets left unreplaced would come out as
    // spaces.
    faits_.NomFichier = QStringLiteral("photo <NUMÉRO> de <année>");
    reglages_.Modele = QStringLiteral("<Nom>");
    EXPECT_EQ(NomFichierGenere(reglages_, faits_).nom, QStringLiteral("photo 07 de 2003"));
}

} // namespace
} // namespace kalvimbra
