// Hostile variable catalogues and templates: whatever bytes Parametres.dat holds, the expansion
// gives a name or a French error, never a crash, a hang or a runaway of memory.

#include "common/engine_fixtures.h"
#include "engine/renaming.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Runs NomFichierGenere on damaged catalogues and on templates that grow very large, and checks
// that it ends with a name or an error. The facts given to it are fixed here, so a result depends
// only on the catalogue and the template. ReliabilityCatalogue writes raw bytes to a file and lets
// the engine read them back through CheminParametres. ReliabilityModele writes well-formed lines
// instead and strains the size of the expansion. Both hold the French locale, on which the
// expected texts rest.
FaitsFichier Faits(const QString& nomFichier = QStringLiteral("IMG_0042")) {
    FaitsFichier faits;
    faits.Num = QStringLiteral("07");
    faits.DateHeureModification = QDateTime(QDate(2003, 12, 1), QTime(15, 50));
    faits.DateHeureCreation = QDateTime(QDate(2003, 11, 30), QTime(10, 0));
    faits.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55));
    faits.NomFichier = nomFichier;
    return faits;
}

// All 256 byte values, four times over, 1024 bytes in all. Tabs, CR, LF and NUL are among them, so
// the block falls into several odd lines and fields.
QByteArray TousLesOctets() {
    QByteArray octets;
    for (int repetition = 0; repetition < 4; ++repetition)
        for (int octet = 0; octet < 256; ++octet)
            octets += char(octet);
    return octets;
}

// assezPrecis is checked for errors as well as for names.
struct CasCatalogue {
    const char* nom;
    QByteArray octets;
    QString modele;
    QString attendu; // the name, or the start of the error when `erreur`
    bool assezPrecis;
    bool erreur = false;

    friend void PrintTo(const CasCatalogue& cas, std::ostream* flux) { *flux << cas.nom; }
};

class ReliabilityCatalogue : public testing::TestWithParam<CasCatalogue> {
protected:
    // A new folder for each row, removed with the fixture.
    QTemporaryDir dossier_;
    test::LocaleImposee locale_{test::LocaleFrancaise()};
};

TEST_P(ReliabilityCatalogue, DonneUnNomOuUneErreur) {
    const CasCatalogue& cas = GetParam();
    const QString chemin = dossier_.filePath(QStringLiteral("Parametres.dat"));
    QFile fichier(chemin);
    // Opened without QIODevice::Text, so that the line ends under test reach the disk as they are.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_EQ(fichier.write(cas.octets), cas.octets.size());
    // Closed before the engine opens the file: bytes still in the buffer would otherwise be
    // missing from what it reads.
    fichier.close();
    ReglagesModele reglages;
    reglages.CheminParametres = chemin;
    reglages.Dossier = QStringLiteral("/photos/vacances");
    reglages.Modele = cas.modele;

    const NomGenere genere = NomFichierGenere(reglages, Faits());

    if (cas.erreur) {
        EXPECT_TRUE(genere.nom.isEmpty());
        // Only the start is compared, because the path of the temporary folder changes from run to
        // run.
        EXPECT_TRUE(genere.erreur.startsWith(cas.attendu)) << genere.erreur.toStdString();
    } else {
        EXPECT_TRUE(genere.ok()) << genere.erreur.toStdString();
        if (!cas.attendu.isNull()) { // null: any name will do, as long as one is given
            EXPECT_EQ(genere.nom, cas.attendu);
        }
    }
    EXPECT_EQ(genere.assezPrecis, cas.assezPrecis);
}

// The catalogue is in Latin-1, where the byte E9 is é. There is no line end here, so each row can
// add its own kind or none.
const QByteArray kNum = "NumFichier\tNum\xE9ro\t<N>\t";
// An array and not a pointer, so sizeof counts past the NUL bytes inside; the row takes 1 off for
// the closing NUL.
const char kAvecNul[] = "NumFichier\tN\t<\0N>\t\r\nNomFichier\0\tNom\t<NOM>\t\r\n";

// A token that no line defines stays in the name and its angle brackets become spaces: "x<N>"
// gives "x N ". In the row with NUL bytes the first line still works, but the second one's
// variable name is spoiled by its NUL, hence "x07 NOM ". A single line of 1,048,576 bytes makes
// the whole file an error, even after a good line.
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

class ReliabilityModele : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        reglages_.Dossier = QStringLiteral("/photos/vacances");
    }
    // To be called before NomFichierGenere, since it also sets the path the engine reads.
    void catalogue(const QStringList& lignes) {
        reglages_.CheminParametres = test::EcritCatalogue(dossier_.path(), lignes);
    }

    QTemporaryDir dossier_;
    ReglagesModele reglages_;
    test::LocaleImposee locale_{test::LocaleFrancaise()};
};

// Each block of 10 characters shrinks to 7, as <Num> becomes "07": the name has 7000 characters.
TEST_F(ReliabilityModele, DixMilleCaracteresAvecMilleJetons) {
    catalogue(test::LignesCatalogueDeTest());
    QString modele;
    for (int i = 0; i < 1000; ++i)
        modele += QStringLiteral("<Num>abcde");
    ASSERT_EQ(modele.size(), 10000);
    reglages_.Modele = modele;

    const NomGenere genere = NomFichierGenere(reglages_, Faits());

    ASSERT_TRUE(genere.ok());
    EXPECT_EQ(genere.nom, QStringLiteral("07abcde").repeated(1000));
    EXPECT_TRUE(genere.assezPrecis);
}

// Each line's value holds the next line's token: the name would grow 16 times per line, past
// four billion characters. The expansion stops with an error instead.
TEST_F(ReliabilityModele, JetonsQuiSeMultiplientDonnentUneErreur) {
    // Eight lines that each turn every A into 16. Four of them give 65,536 characters; the fifth
    // would give 1,048,576, past the bound of 1,000,000.
    QStringList lignes;
    for (int i = 0; i < 8; ++i)
        lignes << QStringLiteral("NomFichier\tNom\tA\t");
    catalogue(lignes);
    reglages_.Modele = QStringLiteral("A");

    const NomGenere genere = NomFichierGenere(reglages_, Faits(QStringLiteral("A").repeated(16)));

    EXPECT_TRUE(genere.nom.isEmpty());
    EXPECT_FALSE(genere.assezPrecis);
    EXPECT_EQ(genere.erreur, QString::fromUtf8("Le modèle donne un nom de plus de 1000000 "
                                               "caractères avec le fichier ") +
                                 reglages_.CheminParametres + ".");
}

// Just below the bound the name is still given whole.
TEST_F(ReliabilityModele, JetonsQuiSeMultiplientSousLaBorne) {
    // Two lines, each turning an A into 500: 3 becomes 1500, then 750,000, still under the bound.
    catalogue({QStringLiteral("NomFichier\tNom\tA\t"), QStringLiteral("NomFichier\tNom\tA\t")});
    reglages_.Modele = QStringLiteral("A").repeated(3);

    const NomGenere genere = NomFichierGenere(reglages_, Faits(QStringLiteral("A").repeated(500)));

    ASSERT_TRUE(genere.ok()) << genere.erreur.toStdString();
    EXPECT_EQ(genere.nom.size(), 3 * 500 * 500);
}

} // namespace
} // namespace kalvimbra
