// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/array_sort.h"
#include "support/error.h"
#include "support/text.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace kalvimbra {
using namespace Qt::StringLiterals;
namespace {

// --- ExtraitChamp ---

struct CasChamp {
    // Becomes the last part of the test's name through the lambda of the suite, so it must be
    // unique in the table and hold letters, digits and underscores.
    const char* nom;
    QString texte;
    // Counts from 1; with 0 the call returns no field and just counts them, as the "compte" row
    // shows.
    qint16 numero;
    QString champ;
    // A separator at the end opens no further field: "a\tb\t" has 2 fields, and its field 3 is
    // missing rather than empty.
    qint16 nbChamps;
    // Place of the field's first character, counted from 1, or 0 when there is no such field. This
    // tells an empty field from a missing one: field 2 of "a\t\tb" is empty at 3, field 4 of
    // "a\tb\tc" is empty at 0.
    qint16 position;
};

class Champ : public ::testing::TestWithParam<CasChamp> {};

TEST_P(Champ, GivesFieldCountAndPosition) {
    const CasChamp& cas = GetParam();
    // No row expects -7, so an output the call forgot to write fails the checks below.
    qint16 nbChamps = -7;
    qint16 position = -7;
    EXPECT_EQ(ExtraitChamp(cas.texte, cas.numero, "\t", nbChamps, position), cas.champ);
    EXPECT_EQ(nbChamps, cas.nbChamps);
    EXPECT_EQ(position, cas.position);
}

INSTANTIATE_TEST_SUITE_P(
    Tabulations, Champ,
    ::testing::Values(
        CasChamp{"premier", "a\tb\tc", 1, "a", 1, 1}, CasChamp{"milieu", "a\tb\tc", 2, "b", 2, 3},
        CasChamp{"dernier", "a\tb\tc", 3, "c", 3, 5}, CasChamp{"au_dela", "a\tb\tc", 4, "", 3, 0},
        CasChamp{"bien_au_dela", "a\tb\tc", 9, "", 3, 0},
        CasChamp{"compte", "a\tb\tc", 0, "", 3, 0},
        CasChamp{"separateur_final", "a\tb\t", 3, "", 2, 0},
        CasChamp{"separateur_final_compte", "a\tb\t", 0, "", 2, 0},
        CasChamp{"separateur_final_champ_2", "a\tb\t", 2, "b", 2, 3},
        CasChamp{"texte_vide", "", 1, "", 0, 0}, CasChamp{"texte_vide_compte", "", 0, "", 0, 0},
        CasChamp{"sans_separateur", "abc", 1, "abc", 1, 1},
        CasChamp{"sans_separateur_champ_2", "abc", 2, "", 1, 0},
        CasChamp{"champ_vide", "a\t\tb", 2, "", 2, 3},
        CasChamp{"separateur_initial", "\ta", 1, "", 1, 1},
        CasChamp{"separateur_initial_champ_2", "\ta", 2, "a", 2, 2}),
    [](const auto& info) { return std::string(info.param.nom); });

// A longer separator: the next field begins right after the first character of the separator.
TEST(ExtraitChamp, LongerSeparatorLeavesItsTailInTheNextField) {
    qint16 nbChamps = 0;
    qint16 position = 0;
    // The separator is found at character 2 and the field starts at 3, on the second dash; "-b"
    // holds no further "--", so the count stays at 2.
    EXPECT_EQ(ExtraitChamp("a--b", 2, "--", nbChamps, position), "-b");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(nbChamps, 2);
}

TEST(ExtraitChamp, SeparatorIsCaseSensitive) {
    qint16 nbChamps = 0;
    qint16 position = 0;
    EXPECT_EQ(ExtraitChamp("aXbxc", 2, "x", nbChamps, position), "c");
    EXPECT_EQ(position, 5);
}

TEST(ExtraitChamp, EmptySeparatorEnds) {
    qint16 nbChamps = 0;
    qint16 position = 0;
    ExtraitChamp("abc", 0, "", nbChamps, position);
    // Three fields for three characters. An empty text is found without moving forward, so the
    // call has to advance by itself to come to an end.
    EXPECT_EQ(nbChamps, 3);
}

TEST(ExtraitChamp, NegativeFieldNumberRaises) {
    qint16 nbChamps = 5;
    qint16 position = 5;
    EXPECT_THROW(ExtraitChamp("a\tb", -1, "\t", nbChamps, position), KalvimbraError);
}

TEST(ExtraitChamp, LongestTextIsAcceptedAndOneMoreRaises) {
    // 32766 letters and the tab make 32767 characters, the largest number a qint16 position can
    // hold; the "y" added later makes 32768, which must raise.
    QString texte(32766, u'x');
    texte += u'\t';
    qint16 nbChamps = 0;
    qint16 position = 0;
    EXPECT_EQ(ExtraitChamp(texte, 0, "\t", nbChamps, position), QString());
    EXPECT_EQ(nbChamps, 1);
    EXPECT_EQ(ExtraitChamp(texte, 1, "\t").size(), 32766);
    texte += u'y';
    EXPECT_THROW(ExtraitChamp(texte, 1, "\t"), KalvimbraError);
}

// --- RemplaceTexte ---

struct CasRemplace {
    const char* nom;
    QString texte;
    QString cherche;
    QString remplace;
    bool ignoreCasse;
    // -1 means no limit. Zero and other negative values, such as -2, replace nothing and give
    // false.
    qint16 maximum;
    QString attendu;
    bool remplace_;
};

class Remplace : public ::testing::TestWithParam<CasRemplace> {};

TEST_P(Remplace, ReplacesAsAsked) {
    const CasRemplace& cas = GetParam();
    QString texte = cas.texte;
    EXPECT_EQ(RemplaceTexte(texte, cas.cherche, cas.remplace, cas.ignoreCasse, cas.maximum),
              cas.remplace_);
    EXPECT_EQ(texte, cas.attendu);
}

// The search goes on after the inserted text, so "a" to "aa" in "aaa" ends with 6 letters, and
// with a maximum of 2 gives 2 + 2 + 1 = 5. Case folding has to keep one character for one
// character: full upper-casing turns "ßaß" into "SSASS", where the "A" sits at index 2 instead of
// 1 and the wrong character would be replaced.
INSTANTIATE_TEST_SUITE_P(
    Cas, Remplace,
    ::testing::Values(
        CasRemplace{"remplacant_contient_cherche", "aaa", "a", "aa", false, -1, "aaaaaa", true},
        CasRemplace{"maximum_deux", "aaa", "a", "aa", false, 2, "aaaaa", true},
        CasRemplace{"maximum_zero", "aaa", "a", "aa", false, 0, "aaa", false},
        CasRemplace{"maximum_negatif", "aaa", "a", "b", false, -2, "aaa", false},
        CasRemplace{"absent", "abc", "x", "y", false, -1, "abc", false},
        CasRemplace{"cherche_vide", "abc", "", "y", false, -1, "abc", false},
        CasRemplace{"ignore_casse", "Photo PHOTO photo", "photo", "img", true, -1, "img img img",
                    true},
        CasRemplace{"casse_exacte", "Photo PHOTO photo", "photo", "img", false, -1,
                    "Photo PHOTO img", true},
        CasRemplace{"remplacant_garde_sa_casse", "PHOTO", "photo", "Img", true, -1, "Img", true},
        CasRemplace{"sans_chevauchement", "aaaa", "aa", "b", false, -1, "bb", true},
        CasRemplace{"remplacant_vide", "a-b-c", "-", "", false, -1, "abc", true},
        CasRemplace{"accents_apparies", u"École école"_s, u"é"_s, "e", true, -1, u"ecole ecole"_s,
                    true},
        CasRemplace{"eszett_garde_les_positions", u"ßaß"_s, "A", "x", true, -1, u"ßxß"_s, true},
        CasRemplace{"texte_entier", "abc", "abc", "", false, -1, "", true}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- EnleveAccents ---

TEST(EnleveAccents, IgnoringCaseReplacesUpperCaseByLowerCase) {
    EXPECT_EQ(EnleveAccents(u"Élève ça"_s, true), "eleve ca");
    // Ignoring case loses the capital of the accented letters alone: "É" gives "e", while "COLE"
    // keeps its capitals.
    EXPECT_EQ(EnleveAccents(u"ÉCOLE Ça"_s, true), "eCOLE ca");
}

TEST(EnleveAccents, WithCaseOnlyLowerCaseLetters) {
    EXPECT_EQ(EnleveAccents(u"Élève ça"_s, false), u"Éleve ca"_s);
}

TEST(EnleveAccents, HandlesTheFifteenLettersOnly) {
    // The expected text has fifteen letters too: one plain letter for one accented letter, so
    // lengths and positions do not move.
    EXPECT_EQ(EnleveAccents(u"éëèêâàäïîôöùüûç"_s, false), "eeeeaaaiioouuuc");
    EXPECT_EQ(EnleveAccents(u"áíóúñãœæÿ"_s, true), u"áíóúñãœæÿ"_s);
}

// --- CompleteAGauche ---

struct CasComplete {
    const char* nom;
    QString texte;
    // Just its first character is used: "xy" pads "7" to "xx7".
    QString remplissage;
    qint16 longueur;
    QString attendu;
};

class Complete : public ::testing::TestWithParam<CasComplete> {};

TEST_P(Complete, PadsOnTheLeft) {
    QString texte = GetParam().texte;
    CompleteAGauche(texte, GetParam().remplissage, GetParam().longueur);
    EXPECT_EQ(texte, GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Complete,
    ::testing::Values(CasComplete{"zeros", "7", "0", 3, "007"},
                      CasComplete{"plus_long_jamais_coupe", "123", "0", 2, "123"},
                      CasComplete{"deja_a_longueur", "12", "0", 2, "12"},
                      CasComplete{"premier_caractere_seul", "7", "xy", 3, "xx7"},
                      CasComplete{"texte_vide", "", "_", 2, "__"},
                      CasComplete{"longueur_negative", "7", "0", -4, "7"},
                      CasComplete{"sans_remplissage_inutile", "123", "", 3, "123"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(CompleteAGauche, EmptyFillRaisesWhenPaddingIsNeeded) {
    QString texte = "7";
    EXPECT_THROW(CompleteAGauche(texte, "", 3), KalvimbraError);
}

// --- NombreEnTexte ---

struct CasNombre {
    const char* nom;
    double nombre;
    const char* attendu;
};

class Nombre : public ::testing::TestWithParam<CasNombre> {};

TEST_P(Nombre, WritesPlainDigits) {
    EXPECT_EQ(NombreEnTexte(GetParam().nombre), QString(GetParam().attendu));
}

// Numbers carry at most 15 significant digits: 999999999999999 fits and is written out, while 1e15
// needs 16 and turns to exponent form. Towards zero, 0.0001 stays plain and 0.000015 becomes
// 1.5E-05. The zero before the point is written for 0.25 but not for -0.25, and -0.0 loses its
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cas, Nombre,
    ::testing::Values(CasNombre{"zero", 0, "0"}, CasNombre{"zero_negatif", -0.0, "0"},
                      CasNombre{"sept", 7, "7"}, CasNombre{"douze", 12, "12"},
                      CasNombre{"negatif", -42, "-42"}, CasNombre{"demi", 0.5, "0.5"},
                      CasNombre{"quart", 0.25, "0.25"}, CasNombre{"quart_negatif", -0.25, "-.25"},
                      CasNombre{"quinze_chiffres", 999999999999999.0, "999999999999999"},
                      CasNombre{"au_dela_de_quinze_chiffres", 1e15, "1E+15"},
                      CasNombre{"arrondi_a_quinze_chiffres", 1234567890123456789.0,
                                "1.23456789012346E+18"},
                      CasNombre{"petite_fraction", 0.0001, "0.0001"},
                      CasNombre{"tres_petite_fraction", 0.000015, "1.5E-05"},
                      CasNombre{"un_tiers", 1.0 / 3.0, "0.333333333333333"},
                      CasNombre{"grand_compteur", 100000, "100000"}),
    [](const auto& info) { return std::string(info.param.nom); });

// --- TriRapideTableau ---

struct CasTri {
    const char* nom;
    QStringList avant;
    bool croissant;
    QStringList apres;
};

class Tri : public ::testing::TestWithParam<CasTri> {};

TEST_P(Tri, SortsOnUpperCasedForms) {
    QStringList tableau = GetParam().avant;
    // Both bounds are included, hence size - 1. The "vide" row calls with 0 and -1, which must
    // count as an empty range and not raise.
    TriRapideTableau(tableau, 0, static_cast<qint32>(tableau.size()) - 1, GetParam().croissant);
    EXPECT_EQ(tableau, GetParam().apres);
}

// Upper-casing decides where signs fall: "_" comes after "Z" but before "a" in Unicode, so "_x"
// lands behind "zz" because the key compared is "ZZ". "É" likewise lies beyond "Z". Digits compare
// character by character, so "10" precedes "2".
INSTANTIATE_TEST_SUITE_P(
    Cas, Tri,
    ::testing::Values(
        CasTri{"croissant", {"b", "A", "c"}, true, {"A", "b", "c"}},
        CasTri{"decroissant", {"b", "A", "c"}, false, {"c", "b", "A"}},
        CasTri{"souligne_apres_les_lettres", {"_x", "zz", "a"}, true, {"a", "zz", "_x"}},
        CasTri{"chiffres_avant_lettres", {"b", "10", "2"}, true, {"10", "2", "b"}},
        CasTri{"accents_apres_les_lettres", {u"é"_s, "z", "e"}, true, {"e", "z", u"é"_s}},
        CasTri{"prefixe_avant", {"ab", "a"}, true, {"a", "ab"}},
        CasTri{"un_seul", {"x"}, true, {"x"}}, CasTri{"vide", {}, true, {}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Equal keys are never exchanged: the texts that differ only by case keep the order the
// exchanges of the other texts leave them in, which is always the same.
TEST(TriRapideTableau, EqualKeysAreNotExchanged) {
    QStringList tableau = {"a", "A", "a"};
    TriRapideTableau(tableau, 0, 2, true);
    EXPECT_EQ(tableau, QStringList({"a", "A", "a"}));
}

TEST(TriRapideTableau, SortsOnlyTheGivenRange) {
    QStringList tableau = {"z", "c", "b", "a", "0"};
    TriRapideTableau(tableau, 1, 3, true);
    EXPECT_EQ(tableau, QStringList({"z", "a", "b", "c", "0"}));
}

TEST(TriRapideTableau, RangeOutsideTheArrayRaises) {
    QStringList tableau = {"b", "a"};
    EXPECT_THROW(TriRapideTableau(tableau, 0, 2, true), KalvimbraError);
    // A range of one index has nothing to compare, so it is accepted even beyond the end of the
    // list.
    EXPECT_NO_THROW(TriRapideTableau(tableau, 5, 5, true));
}

TEST(TriRapideTableau, LargeArraysOfEveryShapeEndSorted) {
    const int nombre = 100000;
    // Four shapes: rising, falling, all equal, and 1000 keys repeated 100 times each. Sorted and
    // equal inputs are where a simple quick sort falls to quadratic time and a recursion as deep
    // as the array is long.
    std::vector<QStringList> formes(4);
    for (int index = 0; index < nombre; ++index) {
        formes[0] << QString::number(index).rightJustified(6, u'0');
        formes[1] << QString::number(nombre - index).rightJustified(6, u'0');
        formes[2] << "meme";
        formes[3] << QString::number((index * 7919) % 1000).rightJustified(4, u'0');
    }
    for (QStringList& tableau : formes) {
        TriRapideTableau(tableau, 0, nombre - 1, true);
        // is_sorted compares the raw texts, which agrees with the upper-cased order here because
        // digits have no case and the "meme" entries are equal.
        EXPECT_TRUE(std::is_sorted(tableau.begin(), tableau.end()));
    }
}

// --- SelectionneElementCombo ---

struct ListeDeTest {
    QStringList entrees;
    int selection = -1;
    // Three methods are enough for SelectionneElementCombo, so the tests can pass this plain type
    // and read the chosen index back without creating a widget.
    int count() const { return static_cast<int>(entrees.size()); }
    QString itemText(int index) const { return entrees.value(index); }
    void setCurrentIndex(int index) { selection = index; }
};

TEST(SelectionneElementCombo, SelectsTheFirstEntryEqualIgnoringCase) {
    // Entries 1 and 2 both match when case is ignored; starting from 0 shows the selection move,
    // and it must stop at 1.
    ListeDeTest liste{{"Nom", u"Date de création"_s, u"DATE DE CRÉATION"_s}, 0};
    EXPECT_TRUE(SelectionneElementCombo(liste, u"date de CRÉATION"_s));
    EXPECT_EQ(liste.selection, 1);
}

TEST(SelectionneElementCombo, NoMatchLeavesTheSelection) {
    ListeDeTest liste{{"Nom", "Date"}, 1};
    EXPECT_FALSE(SelectionneElementCombo(liste, "Taille"));
    EXPECT_EQ(liste.selection, 1);
}

// --- Case folding ---

TEST(Casse, FoldingKeepsLengthAndPairsAccents) {
    // "ß" stays as it is: its full upper case "SS" would lengthen the text and shift positions,
    // which the eszett row of RemplaceTexte forbids.
    EXPECT_EQ(MajusculesSimples(u"éçaß"_s), u"ÉÇAß"_s);
    EXPECT_EQ(MinusculesSimples(u"ÉÇAß"_s), u"éçaß"_s);
}

} // namespace
} // namespace kalvimbra
