// SPDX-License-Identifier: GPL-3.0-or-later
// The report lines held in one buffer: each comes back exactly as it was given, whatever its
// characters, beside lines of the other width.

#include "engine/report_lines.h"
#include "support/native_name.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Stores each sample line twice in a LignesRapport, after a narrow line and after a wide one, and
// reads it back by index, through back, by comparison with a QStringList and by search. A second
// test covers mid, iteration, inequality and the empty list. Together they check that reading
// gives the exact text back, in the order of the calls to append.
struct CasLigne {
    const char* nom;
    QString ligne;
};

void PrintTo(const CasLigne& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class LigneRapport : public ::testing::TestWithParam<CasLigne> {};

TEST_P(LigneRapport, RevientTelleQuelleEntreDesLignesDeLAutreLargeur) {
    const QString ligne = GetParam().ligne;
    // No character here is above U+00FF, while the name in the next line holds byte E9, which is
    // not valid UTF-8 in that place.
    const QString etroite = QString::fromUtf8("a.jpg -> Été 1.JPG");
    const QString large = NomNatif{"caf\xe9.jpg"}.texte() + QStringLiteral(" -> 1.JPG");
    LignesRapport lignes;
    lignes.append(etroite);
    lignes.append(ligne);
    lignes.append(large);
    lignes.append(ligne);

    ASSERT_EQ(lignes.size(), 4);
    EXPECT_EQ(lignes.at(0), etroite);
    EXPECT_EQ(lignes.at(1), ligne);
    EXPECT_EQ(lignes.at(2), large);
    EXPECT_EQ(lignes.back(), ligne);
    EXPECT_EQ(lignes, (QStringList{etroite, ligne, large, ligne}));
    EXPECT_TRUE(lignes.contains(ligne));
}

// Bytes C3 and A9 are converted one by one, then joined; turned back into bytes together they
// would read as é, one character instead of two. A lone D800 has no valid UTF-8 form.
INSTANTIATE_TEST_SUITE_P(
    Caracteres, LigneRapport,
    ::testing::Values(
        CasLigne{"vide", QString()},
        CasLigne{"ascii", QStringLiteral("IMG_0001.jpg -> 2021-03-01_08h00_000001.JPG")},
        CasLigne{"latin1", QString::fromUtf8("photo é.jpg n'a pas pu être renommé : ÿ")},
        CasLigne{"octet_echappe", NomNatif{"x\xff.jpg"}.texte() + QStringLiteral(" non trouvé !")},
        CasLigne{"deux_octets_qui_feraient_de_l_utf8",
                 NomNatif{"\xc3"}.texte() + NomNatif{"\xa9"}.texte()},
        CasLigne{"hors_latin1", QString::fromUtf8("Œuvre – 東京 -> 1.JPG")},
        CasLigne{"paire_de_substitution", QString::fromUtf8("\xf0\x9f\x93\xb7.jpg -> 1.JPG")},
        CasLigne{"substitut_seul", QString(QChar(0xD800)) + QStringLiteral(" existe déjà !")}),
    [](const ::testing::TestParamInfo<CasLigne>& info) { return std::string(info.param.nom); });

TEST(LignesRapport, MidEtParcoursDonnentLesLignesDansLeurOrdre) {
    const LignesRapport lignes{QStringLiteral("a"), QString::fromUtf8("é"), QString::fromUtf8("東"),
                               QStringLiteral("d")};
    // Position then count: from index 1, two lines; without a count, all to the end.
    EXPECT_EQ(lignes.mid(1, 2), (QStringList{QString::fromUtf8("é"), QString::fromUtf8("東")}));
    EXPECT_EQ(lignes.mid(2), (QStringList{QString::fromUtf8("東"), QStringLiteral("d")}));
    QStringList parcourues;
    for (const QString& ligne : lignes)
        parcourues.append(ligne);
    EXPECT_EQ(parcourues, lignes.lignes());
    EXPECT_FALSE(lignes.contains(QStringLiteral("e")));
    EXPECT_FALSE(lignes == (QStringList{QStringLiteral("a")}));
    EXPECT_TRUE(LignesRapport().isEmpty());
}

} // namespace
} // namespace kalvimbra::test
