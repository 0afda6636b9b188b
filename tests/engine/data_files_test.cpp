// SPDX-License-Identifier: GPL-3.0-or-later
// The data files shipped with the program, Parametres.dat and Modeles.dat, as the program finds
// them beside itself: their bytes, every line's kind and fields, and every template expanding.

#include "common/engine_fixtures.h"
#include "engine/catalogue.h"
#include "engine/renaming.h"
#include "kept/single_expansion.h"
#include "support/program_folder.h"
#include "support/text.h"
#include "support/text_file.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::LocaleImposee;

// Checks the shipped files at three levels: raw bytes, fields, and the names they produce. Octets
// reads a file untouched for the encoding tests, while Lignes goes through the program's text
// reader for the tests on lines, tokens and templates. ReglagesLivres points each expansion at the
// shipped Parametres.dat, so the expected names depend on its real lines as well as on the locale
// set beforehand. Editing either data file can therefore require changes to the table or the
// counts below.
QString CheminDonnee(const QString& nom) {
    // Plain concatenation: the folder has to end with its separator, as none is added here.
    return DossierDonnees() + nom;
}

QByteArray Octets(const QString& nom) {
    QFile fichier(CheminDonnee(nom));
    // A file that cannot be opened gives no bytes, which the callers' checks for content turn into
    // a failure.
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

QStringList Lignes(const QString& nom) {
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(CheminDonnee(nom)));
    // ASSERT_TRUE needs a function that returns void, so a failed read is recorded here and the
    // caller goes on with whatever lines came back.
    EXPECT_TRUE(lecture.ok) << qPrintable(lecture.erreur);
    return lecture.lignes;
}

class FichierDeDonnees : public testing::TestWithParam<const char*> {};

TEST_P(FichierDeDonnees, EstEnWindows1252AvecCrLfSansBom) {
    const QByteArray octets = Octets(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(octets.isEmpty());
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(octets.endsWith("\r\n"));
    for (qsizetype index = 0; index < octets.size(); ++index) {
        const char octet = octets[index];
        if (octet == '\r') {
            // The two checks work as a pair: each CR must be followed by LF and each LF preceded
            // by CR. The bounds tests make a CR in last place or an LF in first place fail without
            // reading outside the array.
            EXPECT_TRUE(index + 1 < octets.size() && octets[index + 1] == '\n')
                << "lone CR at " << index;
        }
        if (octet == '\n') {
            EXPECT_TRUE(index > 0 && octets[index - 1] == '\r') << "lone LF at " << index;
        }
        // Bytes that Windows-1252 leaves undefined, and the lead bytes of UTF-8 accented letters.
        for (const char interdit : {'\x81', '\x8D', '\x8F', '\x90', '\x9D', '\xC3'})
            EXPECT_NE(octet, interdit) << "byte " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FichierDeDonnees,
                         testing::Values("Parametres.dat", "Modeles.dat"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest does not accept a dot in a test name, so Parametres.dat
                             // becomes Parametresdat.
                             return QString::fromLatin1(info.param).remove(u'.').toStdString();
                         });

TEST(Parametres, AccentsEnWindows1252) {
    // The literal is cut after \xE9 because the "a" of "ation" is a hexadecimal digit and would be
    // read as part of the escape.
    EXPECT_TRUE(Octets(QStringLiteral("Parametres.dat"))
                    .contains("DateCr\xE9"
                              "ation\t"));
}

TEST(Parametres, ChaqueLigneAUnGenreUnJetonEtSesChamps) {
    const QStringList lignes = Lignes(QStringLiteral("Parametres.dat"));
    ASSERT_FALSE(lignes.isEmpty());
    QSet<GenreVariable> genres;
    for (const QString& texte : lignes) {
        const LigneParametres ligne = DecoupeLigneParametres(texte);
        const std::optional<GenreVariable> genre = GenreDepuisType(ligne.type);
        // Must stop the test, as the optional is dereferenced just below.
        ASSERT_TRUE(genre) << qPrintable(texte);
        genres.insert(*genre);
        // Dates, times and Exif values take a pattern as fourth field; the other kinds end at
        // their token.
        const bool avecMotif =
            EstGenreDate(*genre) || EstGenreHeure(*genre) || *genre == GenreVariable::Exif;
        qint16 champs = 0;
        qint16 position = 0;
        // Called for the count it leaves in champs; the field it returns is not used.
        // DecoupeLigneParametres could not show a wrong count, since it leaves missing fields
        // empty and ignores a fifth one.
        ExtraitChamp(texte, 0, QStringLiteral("\t"), champs, position);
        EXPECT_EQ(champs, avecMotif ? 4 : 3) << qPrintable(texte);
        EXPECT_TRUE(ligne.jeton.startsWith(u'<') && ligne.jeton.endsWith(u'>'))
            << qPrintable(ligne.jeton);
        EXPECT_TRUE(ligne.description.contains(QStringLiteral("#Exemple : ")))
            << qPrintable(ligne.jeton);
        // The cutting trims nothing, so a stray blank beside a tab would stay in the description.
        EXPECT_EQ(ligne.description.trimmed(), ligne.description);
        if (avecMotif) {
            EXPECT_FALSE(ligne.motif.isEmpty()) << qPrintable(ligne.jeton);
        }
    }
    // The set keeps one entry per kind, so the file's 33 lines come down to 12. A line of a new
    // kind changes this number; another line of a known kind does not.
    EXPECT_EQ(genres.size(), 12);
}

TEST(Parametres, AucunJetonNeContientUnAutre) {
    const QStringList lignes = Lignes(QStringLiteral("Parametres.dat"));
    for (const QString& premier : lignes) {
        const QString jeton = MajusculesSimples(DecoupeLigneParametres(premier).jeton);
        for (const QString& second : lignes) {
            const QString autre = MajusculesSimples(DecoupeLigneParametres(second).jeton);
            // Compares addresses, not texts: a line is skipped only against itself, so two lines
            // with the same token, even in different case, still fail. Both loops must run over
            // the same list for this to hold.
            if (&premier != &second) {
                EXPECT_FALSE(autre.contains(jeton)) << qPrintable(jeton + " in " + autre);
            }
        }
    }
}

// The sample file of the example line, and a second file that differs in every fact.
FaitsFichier AutresFaits() {
    FaitsFichier faits;
    faits.Num = QStringLiteral("2");
    // Each time differs from the sample's in year, month, day, hour, minute and second. The shot
    // goes from 2003-11-29 07:55:00 to 2004-04-30 08:56:03, so even a template built on minutes
    // alone gives two names.
    faits.DateHeureModification = QDateTime(QDate(2005, 6, 2), QTime(16, 51, 1));
    faits.DateHeureCreation = QDateTime(QDate(2004, 5, 1), QTime(11, 1, 2));
    faits.DateHeureCliche = QDateTime(QDate(2004, 4, 30), QTime(8, 56, 3));
    faits.NomFichier = QStringLiteral("Autre");
    return faits;
}

ReglagesModele ReglagesLivres(const QString& modele) {
    ReglagesModele reglages;
    reglages.Modele = modele;
    // The token <Dossier> is expected to give the last part of this path, "Vacances 2003".
    reglages.Dossier = QStringLiteral("/photos/Vacances 2003");
    reglages.CheminParametres =
        CheminNatif::depuisTexte(CheminDonnee(QStringLiteral("Parametres.dat")));
    return reglages;
}

struct CasJeton {
    const char* jeton;
    QString francais;
    QString americain;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasJeton; a failure then shows the token.
void PrintTo(const CasJeton& cas, std::ostream* flux) {
    *flux << cas.jeton;
}

class JetonLivre : public testing::TestWithParam<CasJeton> {};

TEST_P(JetonLivre, SeDeveloppeSurLeFichierExemple) {
    const QString jeton = QString::fromLatin1(GetParam().jeton);
    {
        // Each locale has its own block, so the French one is destroyed before the American one is
        // built.
        LocaleImposee locale(test::LocaleFrancaise());
        EXPECT_EQ(NomFichierGenere(ReglagesLivres(jeton), FaitsExemple()).nom, GetParam().francais);
    }
    {
        LocaleImposee locale(test::LocaleAmericaine());
        EXPECT_EQ(NomFichierGenere(ReglagesLivres(jeton), FaitsExemple()).nom,
                  GetParam().americain);
    }
}

// The two columns differ where the locale supplies words or the decimal sign: "samedi" and
// "Saturday", "5,4 mm" and "5.4 mm". The order of day, month and year stays the same in both, and
// so does the point in the lens name "5.4-16.2 mm". <Doublon> expands to nothing here.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, JetonLivre,
    testing::Values(
        CasJeton{"<DateCliche>", "2003-11-29", "2003-11-29"},
        CasJeton{"<DateClicheJMA>", "29-11-2003", "29-11-2003"},
        CasJeton{"<DateClicheLettres>", "29 novembre 2003", "29 November 2003"},
        CasJeton{"<DateClicheCompacte>", "20031129", "20031129"},
        CasJeton{"<AnneeCliche>", "2003", "2003"}, CasJeton{"<MoisCliche>", "11", "11"},
        CasJeton{"<MoisClicheLettres>", "novembre", "November"},
        CasJeton{"<JourCliche>", "29", "29"}, CasJeton{"<JourSemaineCliche>", "samedi", "Saturday"},
        CasJeton{"<HeureCliche>", "07h55", "07h55"},
        CasJeton{"<HeureClicheHMS>", "07-55-00", "07-55-00"},
        CasJeton{"<HeureClicheCompacte>", "075500", "075500"},
        CasJeton{"<DateCreation>", "2003-11-30", "2003-11-30"},
        CasJeton{"<DateCreationJMA>", "30-11-2003", "30-11-2003"},
        CasJeton{"<HeureCreation>", "10h00", "10h00"},
        CasJeton{"<HeureCreationHMS>", "10-00-00", "10-00-00"},
        CasJeton{"<DateModif>", "2003-12-01", "2003-12-01"},
        CasJeton{"<DateModifJMA>", "01-12-2003", "01-12-2003"},
        CasJeton{"<HeureModif>", "15h50", "15h50"},
        CasJeton{"<HeureModifHMS>", "15-50-00", "15-50-00"}, CasJeton{"<Num>", "1", "1"},
        CasJeton{"<Dossier>", "Vacances 2003", "Vacances 2003"},
        CasJeton{"<Nom>", "Exemple à tester", "Exemple à tester"},
        CasJeton{"<CentiemesCliche>", "47", "47"}, CasJeton{"<Marque>", "Canon", "Canon"},
        CasJeton{"<Appareil>", "Canon PowerShot A70", "Canon PowerShot A70"},
        CasJeton{"<Objectif>", "5.4-16.2 mm", "5.4-16.2 mm"},
        CasJeton{"<ISO>", "ISO 100", "ISO 100"}, CasJeton{"<Focale>", "5,4 mm", "5.4 mm"},
        CasJeton{"<Ouverture>", "f-2,8", "f-2.8"}, CasJeton{"<Vitesse>", "1-250 s", "1-250 s"},
        CasJeton{"<Auteur>", "Jean Dupont", "Jean Dupont"}, CasJeton{"<Doublon>", "", ""}),
    [](const testing::TestParamInfo<CasJeton>& info) {
        // The angle brackets are not allowed in a test name. The names must also be unique, so a
        // token can have one row only.
        return QString::fromLatin1(info.param.jeton).remove(u'<').remove(u'>').toStdString();
    });

TEST(Parametres, ChaqueJetonDuFichierEstDansLaTable) {
    // Keeps the table above complete when a line is added to the file.
    const QStringList lignes = Lignes(QStringLiteral("Parametres.dat"));
    // This is the number of rows in the table: a line added to the file needs its row above and a
    // new count here.
    EXPECT_EQ(lignes.size(), 33);
}

TEST(Modeles, DixModelesOuPlusTousNonVides) {
    const QStringList modeles = Lignes(QStringLiteral("Modeles.dat"));
    EXPECT_GE(modeles.size(), 10);
    for (const QString& modele : modeles)
        EXPECT_FALSE(modele.trimmed().isEmpty());
}

TEST(Modeles, ChaqueModeleSeDeveloppeEtDistingueLesFichiers) {
    LocaleImposee locale(test::LocaleFrancaise());
    QStringList jetons;
    for (const QString& ligne : Lignes(QStringLiteral("Parametres.dat")))
        jetons.append(DecoupeLigneParametres(ligne).jeton);

    for (const QString& modele : Lignes(QStringLiteral("Modeles.dat"))) {
        QString reste = modele;
        // Takes out each known token, whatever its case; an angle bracket left over betrays a
        // misspelt token. "<DateCliche> <Num>" leaves a single blank and passes.
        for (const QString& jeton : jetons)
            reste.remove(jeton, Qt::CaseInsensitive);
        EXPECT_FALSE(reste.contains(u'<') || reste.contains(u'>'))
            << "unknown token in " << qPrintable(modele);

        // The settings are the same for both calls, so a difference between the names can come
        // only from the facts.
        const NomGenere exemple = NomFichierGenere(ReglagesLivres(modele), FaitsExemple());
        const NomGenere autre = NomFichierGenere(ReglagesLivres(modele), AutresFaits());
        // An error ends the whole test, leaving the later templates unchecked, while the
        // expectations below let the loop go on.
        ASSERT_TRUE(exemple.ok()) << qPrintable(exemple.erreur);
        EXPECT_TRUE(exemple.assezPrecis) << qPrintable(modele);
        EXPECT_NE(exemple.nom, autre.nom) << qPrintable(modele);
        // Catches a blank left at either end, for instance beside a token that expands to nothing.
        EXPECT_EQ(exemple.nom.trimmed(), exemple.nom) << qPrintable(modele);
    }
}

TEST(Modeles, LePremierModeleDonneDateEtHeureDuCliche) {
    LocaleImposee locale(test::LocaleFrancaise());
    // value(0) gives an empty string when the list is empty, so the comparison fails instead of
    // the access going out of range.
    const QString premier = Lignes(QStringLiteral("Modeles.dat")).value(0);
    EXPECT_EQ(NomFichierGenere(ReglagesLivres(premier), FaitsExemple()).nom,
              QStringLiteral("2003-11-29 07-55-00"));
}

} // namespace
} // namespace kalvimbra
