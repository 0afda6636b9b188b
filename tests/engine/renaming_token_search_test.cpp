// SPDX-License-Identifier: GPL-3.0-or-later
// The expansion looks for a token only where the working text can hold it (all its characters
// are there, the values put in counting): tokens brought in by a value, in another case and with
// accents, are still found.

#include "engine/renaming.h"
#include "kept/single_expansion.h"

#include "common/engine_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Expands templates whose tokens appear only once an earlier catalogue line has put its value in,
// or differ in case from the catalogue. Each case gives its own catalogue lines, template and old
// name; the single test writes the catalogue to a temporary folder, fills the settings and facts,
// and compares the name. Line order in a case matters, since a value can only supply tokens to the
// lines after it.
struct CasRecherche {
    const char* nom;
    QStringList lignes;
    const char* modele;
    const char* ancienNom;
    const char* attendu;
};

class RechercheDeJetons : public testing::TestWithParam<CasRecherche> {};

TEST_P(RechercheDeJetons, TrouveLesJetonsApportesParLesValeurs) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ReglagesModele reglages;
    reglages.CheminParametres =
        CheminNatif::depuisTexte(test::EcritCatalogue(dossier.path(), GetParam().lignes));
    reglages.Dossier = QStringLiteral("/photos/Été");
    reglages.Modele = QString::fromUtf8(GetParam().modele);
    FaitsFichier faits;
    faits.Num = QStringLiteral("7");
    faits.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55));
    faits.NomFichier = QString::fromUtf8(GetParam().ancienNom);
    EXPECT_EQ(NomFichierGenere(reglages, faits).nom, QString::fromUtf8(GetParam().attendu));
}

// In the second case the folder name Été fills the middle of the template and forms the token
// Été7, which exists neither in the template nor in the value; the next line turns it into 7. In
// the third, the pattern gives novembre, which the token NOVEMBRE matches, so a token needs no
// angle brackets.
INSTANTIATE_TEST_SUITE_P(
    Cas, RechercheDeJetons,
    testing::Values(CasRecherche{"JetonAccentueApporteEnMinuscules",
                                 {"NomFichier\tn\t<Nom>", "NumFichier\tn\t<NUMÉRO>"},
                                 "<Nom>",
                                 "x<numéro>",
                                 "x7"},
                    CasRecherche{"JetonApporteParLeNomDuDossier",
                                 {"RepFichier\tr\t<Rep>", "NumFichier\tn\t<Été7>"},
                                 "<<Rep>7>",
                                 "",
                                 "7"},
                    CasRecherche{"JetonApporteParUneDateEnLettres",
                                 {"DateCliché\td\t<D>\tmmmm", "NumFichier\tn\tNOVEMBRE"},
                                 "<D>",
                                 "",
                                 "7"},
                    CasRecherche{"CaracteresAbsentsDuModeleEtDesValeurs",
                                 {"NumFichier\tn\t<Zut>", "NomFichier\tn\t<Nom>"},
                                 "<Nom><ZUT>",
                                 "a",
                                 "a7"}),
    [](const testing::TestParamInfo<CasRecherche>& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra
