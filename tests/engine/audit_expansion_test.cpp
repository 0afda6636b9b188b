// SPDX-License-Identifier: GPL-3.0-or-later
// Tokens are matched with case ignored, accented letters included (É finds é), in the template
// and inside a value that an earlier line of the catalogue put in.

#include "common/engine_fixtures.h"
#include "engine/renaming.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Gives the tests one catalogue of three tokens and one set of file facts, so that a test sets
// just the template or the old name.
class JetonsAccentues : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        // The fields of a line are separated by tabs; the date line has one more, its format, and
        // yyyy turns 29 November 2003 into 2003.
        reglages_.CheminParametres = test::EcritCatalogue(
            dossier_.path(), {QStringLiteral("NomFichier\tAncien nom\t<Nom>"),
                              QStringLiteral("NumFichier\tNuméro\t<Numéro>"),
                              QStringLiteral("DateCliché\tAnnée du cliché\t<Année>\tyyyy")});
        faits_.Num = QStringLiteral("07");
        faits_.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55));
        // The three dates are equal, so the expected year doesn't depend on which of them is used.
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

// <Nom> brings in a text that holds two other tokens in another case. NomFichier being the first
// catalogue line, the number and date lines still find them there.
TEST_F(JetonsAccentues, UnJetonDansUneValeurPrecedenteEnAutreCasseEstRemplace) {
    faits_.NomFichier = QStringLiteral("photo <NUMÉRO> de <année>");
    reglages_.Modele = QStringLiteral("<Nom>");
    EXPECT_EQ(NomFichierGenere(reglages_, faits_).nom, QStringLiteral("photo 07 de 2003"));
}

} // namespace
} // namespace kalvimbra
