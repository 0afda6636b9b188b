// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile variable catalogues and templates: whatever bytes Parametres.dat holds, the expansion
// gives a name or a French error, never a crash, a hang or a runaway of memory.

#include "common/engine_fixtures.h"
#include "engine/renaming.h"
#include "kept/single_expansion.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Writes a catalogue into a temporary folder, has NomFichierGenere expand one template for one
// made-up file, and checks the name or the error. The facts built here are the same in each test
// but for the file name, so results can be worked out by hand: the number gives 07, the name
// IMG_0042 unless a test passes another. A first table varies the catalogue's bytes; the later
// tests share a fixture and push against two bounds, the length of the text and the characters
// searched. The catalogue has to be on disk, and its path in the settings, before the expansion is
// called.
FaitsFichier Faits(const QString& nomFichier = QStringLiteral("IMG_0042")) {
    FaitsFichier faits;
    faits.Num = QStringLiteral("07");
    faits.DateHeureModification = QDateTime(QDate(2003, 12, 1), QTime(15, 50));
    faits.DateHeureCreation = QDateTime(QDate(2003, 11, 30), QTime(10, 0));
    faits.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55));
    faits.NomFichier = nomFichier;
    return faits;
}

// Four runs of the values 0 to 255, 1,024 bytes in all. Zeros, tabs, CR and LF are among them, so
// a reader meets broken lines and fields. The last byte is no line end, which is why
// BinairePuisUneVraieLigne adds one before its real line.
QByteArray TousLesOctets() {
    QByteArray octets;
    for (int repetition = 0; repetition < 4; ++repetition)
        for (int octet = 0; octet < 256; ++octet)
            octets += char(octet);
    return octets;
}

struct CasCatalogue {
    const char* nom;
    QByteArray octets;
    QString modele;
    QString attendu; // the name, or the start of the error when `erreur`
    // Checked for errors too. In this table it is true exactly where the number 07 has entered the
    // name; a date alone leaves it false.
    bool assezPrecis;
    bool erreur = false;

    friend void PrintTo(const CasCatalogue& cas, std::ostream* flux) { *flux << cas.nom; }
};

class ReliabilityCatalogue : public testing::TestWithParam<CasCatalogue> {
protected:
    QTemporaryDir dossier_;
    test::LocaleImposee locale_{test::LocaleFrancaise()};
};

TEST_P(ReliabilityCatalogue, DonneUnNomOuUneErreur) {
    const CasCatalogue& cas = GetParam();
    const QString chemin = dossier_.filePath(QStringLiteral("Parametres.dat"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_EQ(fichier.write(cas.octets), cas.octets.size());
    // The close writes out what QFile still buffers; without it the expansion could read a
    // catalogue that is short or empty.
    fichier.close();
    ReglagesModele reglages;
    reglages.CheminParametres = CheminNatif::depuisTexte(chemin);
    reglages.Dossier = QStringLiteral("/photos/vacances");
    reglages.Modele = cas.modele;

    const NomGenere genere = NomFichierGenere(reglages, Faits());

    if (cas.erreur) {
        EXPECT_TRUE(genere.nom.isEmpty());
        EXPECT_TRUE(genere.erreur.startsWith(cas.attendu)) << genere.erreur.toStdString();
    } else {
        EXPECT_TRUE(genere.ok()) << genere.erreur.toStdString();
        if (!cas.attendu.isNull()) { // null: any name will do, as long as one is given
            EXPECT_EQ(genere.nom, cas.attendu);
        }
    }
    EXPECT_EQ(genere.assezPrecis, cas.assezPrecis);
}

// In Windows-1252, where E9 is é, and without a line end, so that each case can add CR LF, CR, LF
// or nothing.
const QByteArray kNum = "NumFichier\tNum\xE9ro\t<N>\t";
// Used with its size less one, which drops the closing zero: a QByteArray made from the pointer
// alone would end at the first inner zero.
const char kAvecNul[] = "NumFichier\tN\t<\0N>\t\r\nNomFichier\0\tNom\t<NOM>\t\r\n";

// A token that no line replaces stays in the text with its angle brackets turned to spaces: x<N>
// gives "x N ". That is the outcome for lines of one or two fields, while three are enough and a
// fifth or sixth is ignored. Without a pattern the shot date comes out as 29-11-2003 07 55 00. A
// zero inside a token belongs to it and matches the same zero in the template; the one after
// NomFichier makes that an unknown variable, so <NOM> stays as " NOM ".
INSTANTIATE_TEST_SUITE_P(
    Fichiers, ReliabilityCatalogue,
    testing::Values(
        CasCatalogue{"Vide", "", "x<N>", "x N ", false},
        CasCatalogue{"Binaire", TousLesOctets(), "x<N>", "x N ", false},
        CasCatalogue{"BinairePuisUneVraieLigne", TousLesOctets() + "\r\n" + kNum + "\r\n", "x<N>",
                     "x07", true},
        CasCatalogue{"UneLigneDUnMegaoctet", kNum + "\r\n" + QByteArray(1 << 20, 'a') + "\r\n",
                     "x<N>", "Impossible de lire le fichier", false, true},
        CasCatalogue{"OctetsNulDansLesChamps", QByteArray(kAvecNul, sizeof kAvecNul - 1),
                     QString::fromUtf8("x<\0N><NOM>", 10), "x07 NOM ", true},
        CasCatalogue{"FinsDeLigneCrSeuls", kNum + "\rNomFichier\tNom\t<NOM>\t\r", "<NOM>-<N>",
                     "IMG_0042-07", true},
        CasCatalogue{"FinsDeLigneLfSeuls", kNum + "\nNomFichier\tNom\t<NOM>\t\n", "<NOM>-<N>",
                     "IMG_0042-07", true},
        CasCatalogue{"SansFinDeLigne", kNum, "<N>", "07", true},
        CasCatalogue{"UnSeulChamp", "NumFichier\r\n", "<N>", " N ", false},
        CasCatalogue{"DeuxChamps", "NumFichier\tNum\xE9ro\r\n", "<N>", " N ", false},
        CasCatalogue{"TroisChampsSansMotif", "DateClich\xE9\tDate\t<D>\r\n", "<D>",
                     "29-11-2003 07 55 00", false},
        CasCatalogue{"SixChamps", "NumFichier\tN\t<N>\tmotif\tcinq\tsix\r\n", "<N>", "07", true},
        CasCatalogue{"MotifDeDateHostile",
                     "DateClich\xE9\tD\t<D>\t\"\"\"\\\\\\" + QByteArray(500, 'y') + "/:*?<>|%\r\n",
                     "<D>",
                     {},
                     false}),
    [](const testing::TestParamInfo<CasCatalogue>& info) { return std::string(info.param.nom); });

// Common ground for the bounds on length and work. Derived classes add their parameters, and
// `catalogue` must be called before a name is asked for, as it sets the path the expansion reads.
class ReliabilityModele : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        reglages_.Dossier = QStringLiteral("/photos/vacances");
    }
    void catalogue(const QStringList& lignes) {
        reglages_.CheminParametres =
            CheminNatif::depuisTexte(test::EcritCatalogue(dossier_.path(), lignes));
    }

    QTemporaryDir dossier_;
    ReglagesModele reglages_;
    test::LocaleImposee locale_{test::LocaleFrancaise()};
};

// The wording for a text that outgrows the bound while catalogue lines are applied, hence the
// path. An overlong template and overlong replacements each have a message of their own.
QString MessageNomTropLong(const QString& chemin) {
    return QString::fromUtf8("Le modèle donne un nom de plus de 2040 caractères avec le fichier ") +
           chemin + ".";
}

// The working text may not pass 2,040 characters (eight times a file name), from the template
// on: a template of 10,000 characters is no name.
TEST_F(ReliabilityModele, DixMilleCaracteresDonnentUneErreur) {
    catalogue(test::LignesCatalogueDeTest());
    reglages_.Modele = QStringLiteral("<Num>abcde").repeated(1000);
    ASSERT_EQ(reglages_.Modele.size(), 10000);

    const NomGenere genere = NomFichierGenere(reglages_, Faits());

    EXPECT_EQ(genere.genreErreur, ErreurNom::NomTropLong);
    // The message blames the template and names no catalogue: the length is refused before any
    // line is applied.
    EXPECT_EQ(genere.erreur, QString::fromUtf8("Le modèle fait plus de 2040 caractères."));
    EXPECT_TRUE(genere.nom.isEmpty());
}

TEST_F(ReliabilityModele, UnModeleALaBorneSeDeveloppeEnEntier) {
    catalogue(test::LignesCatalogueDeTest());
    // Ten characters 204 times make exactly 2,040, and the bound itself is allowed. Each group
    // shrinks to 7, <Num> giving 07, so the name has 1,428.
    reglages_.Modele = QStringLiteral("<Num>abcde").repeated(204);
    ASSERT_EQ(reglages_.Modele.size(), 2040);

    const NomGenere genere = NomFichierGenere(reglages_, Faits());

    ASSERT_TRUE(genere.ok()) << genere.erreur.toStdString();
    EXPECT_EQ(genere.nom, QStringLiteral("07abcde").repeated(204));
    EXPECT_TRUE(genere.assezPrecis);
}

// Each line's value holds the next line's token: the name would grow 16 times per line, past
// four billion characters. The expansion stops with an error instead.
TEST_F(ReliabilityModele, JetonsQuiSeMultiplientDonnentUneErreur) {
    QStringList lignes;
    for (int i = 0; i < 8; ++i)
        lignes << QStringLiteral("NomFichier\tNom\tA\t");
    catalogue(lignes);
    reglages_.Modele = QStringLiteral("A");

    // One A becomes 16, then 256, then 4,096: the third of the eight lines passes 2,040 and ends
    // the expansion.
    const NomGenere genere = NomFichierGenere(reglages_, Faits(QStringLiteral("A").repeated(16)));

    EXPECT_TRUE(genere.nom.isEmpty());
    EXPECT_FALSE(genere.assezPrecis);
    EXPECT_EQ(genere.erreur, MessageNomTropLong(reglages_.CheminParametres.texte()));
}

// Just below the bound the name is still given whole: 3 x 26 x 26 = 2,028 characters.
TEST_F(ReliabilityModele, JetonsQuiSeMultiplientSousLaBorne) {
    catalogue({QStringLiteral("NomFichier\tNom\tA\t"), QStringLiteral("NomFichier\tNom\tA\t")});
    reglages_.Modele = QStringLiteral("A").repeated(3);

    // 3 characters become 78, then 2,028, twelve under the bound; a third such line would go past
    // it.
    const NomGenere genere = NomFichierGenere(reglages_, Faits(QStringLiteral("A").repeated(26)));

    ASSERT_TRUE(genere.ok()) << genere.erreur.toStdString();
    EXPECT_EQ(genere.nom.size(), 3 * 26 * 26);
}

// A crafted catalogue of 88 KB: three lines whose values hold the next line's token grow the
// text to 729,000 characters, then 2,000 lines look in it for a token that almost matches at
// every character. Searching a text of that size 2,000 times took half a minute for one name;
// now the growth stops at the second line.
TEST_F(ReliabilityModele, CatalogueQuiGonflePuisCherche) {
    QStringList lignes(3, QStringLiteral("NomFichier\tNom\tA\t"));
    for (int i = 0; i < 2000; ++i)
        lignes << QStringLiteral("DateModif\tUne variable qui ne se trouve jamais\tAZZ\tdd");
    catalogue(lignes);
    ASSERT_GT(QFileInfo(reglages_.CheminParametres.texte()).size(), 88'000);
    // One A and one Z: the first line gives 90 A and the Z, 91 characters, and the second 90 x 90
    // + 1 = 8,101, over the bound, so the search for AZZ is not reached.
    reglages_.Modele = QStringLiteral("AZ");

    const NomGenere genere = NomFichierGenere(reglages_, Faits(QStringLiteral("A").repeated(90)));

    EXPECT_EQ(genere.genreErreur, ErreurNom::NomTropLong);
    EXPECT_EQ(genere.erreur, MessageNomTropLong(reglages_.CheminParametres.texte()));
}

// The work of one name is bounded as well: lines whose token is made of the text's characters
// but is not in it each scan the whole text (here 2,000 characters, under the length bound).
// Past 1,000,000 characters searched the expansion stops; a catalogue of millions of such lines
// would otherwise cost seconds for every file.
struct CasTravail {
    const char* nom;
    int lignes;
    bool erreur;

    friend void PrintTo(const CasTravail& cas, std::ostream* flux) { *flux << cas.nom; }
};

// ReliabilityModele is a testing::Test already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReliabilityTravail : public ReliabilityModele,
                           public testing::WithParamInterface<CasTravail> {};

TEST_P(ReliabilityTravail, EstBorne) {
    catalogue(QStringList(GetParam().lignes, QStringLiteral("HeureModif\tPresque\tAA\thh")));
    // A and Z alternate, so AA begins to match at every other character and is found nowhere; the
    // text keeps its length and each line costs the same.
    reglages_.Modele = QStringLiteral("AZ").repeated(1000);

    const NomGenere genere = NomFichierGenere(reglages_, Faits());

    if (GetParam().erreur) {
        EXPECT_EQ(genere.genreErreur, ErreurNom::TropDeTravail);
        EXPECT_EQ(genere.erreur, QStringLiteral("Le fichier %1 demande trop de travail pour un "
                                                "nom : plus de 1000000 caractères parcourus.")
                                     .arg(reglages_.CheminParametres.texte()));
        EXPECT_TRUE(genere.nom.isEmpty());
    } else {
        ASSERT_TRUE(genere.ok()) << genere.erreur.toStdString();
        EXPECT_EQ(genere.nom, reglages_.Modele);
    }
}

// 400 lines of 2,000 characters make 800,000 searched, under the million; 600 would make
// 1,200,000, and the expansion gives up around the 500th.
INSTANTIATE_TEST_SUITE_P(Lignes, ReliabilityTravail,
                         testing::Values(CasTravail{"QuatreCentsLignesPassent", 400, false},
                                         CasTravail{"SixCentsLignesArretent", 600, true}),
                         [](const testing::TestParamInfo<CasTravail>& info) {
                             return std::string(info.param.nom);
                         });

// The options may lengthen the name too, with the long texts a command line allows.
struct CasOptionsLongues {
    const char* nom;
    std::function<void(ReglagesModele&)> options;
    // Zero can stand for the error because no case expects an empty name.
    qsizetype longueur; // of the name; 0: the error

    friend void PrintTo(const CasOptionsLongues& cas, std::ostream* flux) { *flux << cas.nom; }
};

class ReliabilityOptionsLongues : public ReliabilityModele,
                                  public testing::WithParamInterface<CasOptionsLongues> {};

TEST_P(ReliabilityOptionsLongues, DonnentLeNomOuUneErreur) {
    catalogue(test::LignesCatalogueDeTest());
    // The expanded text is "07 " twenty times, 60 characters, well under the bound before the
    // options act.
    reglages_.Modele = QStringLiteral("<Num> ").repeated(20); // 20 spaces, 20 "07"
    GetParam().options(reglages_);

    const NomGenere genere = NomFichierGenere(reglages_, Faits());

    if (GetParam().longueur == 0) {
        EXPECT_EQ(genere.genreErreur, ErreurNom::NomTropLong);
        EXPECT_EQ(genere.erreur, QString::fromUtf8("Les remplacements donnent un nom de plus de "
                                                   "2040 caractères."));
        EXPECT_TRUE(genere.nom.isEmpty());
    } else {
        ASSERT_TRUE(genere.ok()) << genere.erreur.toStdString();
        EXPECT_EQ(genere.nom.size(), GetParam().longueur);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, ReliabilityOptionsLongues,
                         testing::Values(CasOptionsLongues{"EspacesSousLaBorne",
                                                           [](ReglagesModele& r) {
                                                               r.SansEspa = true;
                                                               // Each of the 20 spaces becomes 100 characters:
                                                               // 2,000 plus the 40 of the numbers is 2,040, exactly
                                                               // the bound, and passes.
                                                               r.RempEspa = QString(100, u'x');
                                                           },
                                                           20 * 2 + 20 * 100},
                                         CasOptionsLongues{"EspacesAuDelaDeLaBorne",
                                                           [](ReglagesModele& r) {
                                                               r.SansEspa = true;
                                                               r.RempEspa = QString(100'000, u'x');
                                                           },
                                                           0},
                                         CasOptionsLongues{"RemplacementSousLaBorne",
                                                           [](ReglagesModele& r) {
                                                               r.RemplTexte = true;
                                                               // Found in the expanded name, not in the template,
                                                               // which holds <Num> and no digits: the replacement
                                                               // comes after the expansion. Twenty times 99 and the
                                                               // 20 spaces kept make 2,000.
                                                               r.TextRempla1 = QStringLiteral("07");
                                                               r.TextRempla2 = QString(99, u'y');
                                                           },
                                                           20 * 99 + 20},
                                         CasOptionsLongues{"RemplacementAuDelaDeLaBorne",
                                                           [](ReglagesModele& r) {
                                                               r.RemplTexte = true;
                                                               // One 0 in each 07, so 20 replacements of 100,000
                                                               // characters, about two million in all.
                                                               r.TextRempla1 = QStringLiteral("0");
                                                               r.TextRempla2 =
                                                                   QString(100'000, u'y');
                                                           },
                                                           0}),
                         [](const testing::TestParamInfo<CasOptionsLongues>& info) {
                             return std::string(info.param.nom);
                         });

} // namespace
} // namespace kalvimbra
