// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/name_index.h"

#include "support/text.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// The length is found by the first zero byte, so a name that holds one cannot be built this way.
NomNatif Nom(const char* octets) {
    return {QByteArray(octets)};
}

// Case is ignored for accented letters too, but the accent itself counts: "ete.jpg" is free
// although "été.JPG" is there.
TEST(IndexNoms, FindsTheNameInAnyCase) {
    const IndexNoms index({Nom("Photo.jpg"), Nom("\xc3\xa9t\xc3\xa9.JPG")});
    EXPECT_TRUE(index.occupe(Nom("Photo.jpg")));
    EXPECT_TRUE(index.occupe(Nom("PHOTO.JPG")));
    EXPECT_TRUE(index.occupe(Nom("photo.jpg")));
    EXPECT_TRUE(index.occupe(Nom("\xc3\x89T\xc3\x89.jpg"))); // ÉTÉ.jpg
    EXPECT_FALSE(index.occupe(Nom("Photo.jpeg")));
    EXPECT_FALSE(index.occupe(Nom("ete.jpg")));
    EXPECT_EQ(index.taille(), 2);
}

// A rename is a removal of the old name followed by an addition of the new one; the names not
// touched stay taken.
TEST(IndexNoms, FollowsTheRenamesOfARun) {
    IndexNoms index({Nom("a.jpg"), Nom("b.jpg")});
    index.retire(Nom("a.jpg"));
    index.ajoute(Nom("01.JPG"));
    EXPECT_FALSE(index.occupe(Nom("A.JPG")));
    EXPECT_TRUE(index.occupe(Nom("01.jpg")));
    EXPECT_TRUE(index.occupe(Nom("b.jpg")));
}

// Both names fold to one key, which must carry a count of two: after the first removal the place
// is still taken, after the second it is free.
TEST(IndexNoms, CountsNamesThatFoldAlike) {
    IndexNoms index({Nom("a.jpg"), Nom("A.JPG")});
    index.retire(Nom("a.jpg"));
    EXPECT_TRUE(index.occupe(Nom("a.jpg")));
    index.retire(Nom("A.JPG"));
    EXPECT_FALSE(index.occupe(Nom("a.jpg")));
    EXPECT_EQ(index.taille(), 0);
}

// An unknown name must not lower the count, whether it is readable or a stray byte.
TEST(IndexNoms, RemovingAnAbsentNameChangesNothing) {
    IndexNoms index({Nom("a.jpg")});
    index.retire(Nom("b.jpg"));
    index.retire(Nom("\xff"));
    EXPECT_TRUE(index.occupe(Nom("a.jpg")));
    EXPECT_EQ(index.taille(), 1);
}

TEST(IndexNoms, ComparesNamesThatAreNotUtf8ByTheirBytes) {
    const IndexNoms index({Nom("\xff photo.jpg"), Nom("\xc3\xa9t\xc3\xa9\xe9.jpg")});
    EXPECT_TRUE(index.occupe(Nom("\xff photo.jpg")));
    EXPECT_TRUE(index.occupe(Nom("\xff PHOTO.JPG")));
    EXPECT_FALSE(index.occupe(Nom("\xfe photo.jpg"))); // also shown as U+FFFD, yet another name
    EXPECT_FALSE(index.occupe(Nom("\xef\xbf\xbd photo.jpg"))); // a real U+FFFD
    // The valid é folds to É, but the stray last byte must be identical: \xe9 matches here and
    // \xc9 does not on the next line, though they are é and É in Latin-1.
    EXPECT_TRUE(index.occupe(Nom("\xc3\x89T\xc3\x89\xe9.JPG")));
    EXPECT_FALSE(index.occupe(Nom("\xc3\x89T\xc3\x89\xc9.JPG")));
}

struct CasNomSimple {
    const char* cas;
    QByteArray octets;
    bool simple;
};

class NomSimple : public ::testing::TestWithParam<CasNomSimple> {};

TEST_P(NomSimple, IsOnePlainNameOfTheFolder) {
    EXPECT_EQ(EstNomSimple({GetParam().octets}), GetParam().simple);
}

// The zero byte needs an explicit length; from the literal alone, "a\0b" would be cut to "a" and
// pass as a plain name.
INSTANTIATE_TEST_SUITE_P(
    Cas, NomSimple,
    ::testing::Values(CasNomSimple{"ordinaire", "photo.jpg", true},
                      CasNomSimple{"cache", ".photo.jpg", true},
                      CasNomSimple{"trois_points", "...", true},
                      CasNomSimple{"espaces_et_guillemets", " \"a\" 'b' ", true},
                      CasNomSimple{"utf8_invalide", "\xff", true}, CasNomSimple{"vide", "", false},
                      CasNomSimple{"point", ".", false}, CasNomSimple{"deux_points", "..", false},
                      CasNomSimple{"barre", "a/b", false},
                      CasNomSimple{"barre_finale", "a/", false},
                      CasNomSimple{"octet_nul", QByteArray("a\0b", 3), false}),
    [](const auto& info) { return std::string(info.param.cas); });

struct CasUtf8 {
    const char* cas;
    QByteArray octets;
    bool valide;
};

class ValiditeUtf8 : public ::testing::TestWithParam<CasUtf8> {};

// Qt's own decoder is the reference: both must agree on every case.
TEST_P(ValiditeUtf8, AgreesWithQtDecoder) {
    EXPECT_EQ(EstUtf8Valide(GetParam().octets), GetParam().valide);
}

// The refused rows each break one rule. For example \xc0\xaf is "/" (0x2F) spread over two bytes,
// \xed\xa0\x80 is the surrogate U+D800, and \xf4\x90\x80\x80 is U+110000, one past the last code
// point.
INSTANTIATE_TEST_SUITE_P(
    Cas, ValiditeUtf8,
    ::testing::Values(CasUtf8{"ascii", "photo.jpg", true}, CasUtf8{"deux_octets", "\xc3\xa9", true},
                      CasUtf8{"trois_octets", "\xe2\x82\xac", true},
                      CasUtf8{"quatre_octets", "\xf0\x9f\x98\x80", true},
                      CasUtf8{"dernier_point_de_code", "\xf4\x8f\xbf\xbf", true},
                      CasUtf8{"latin1", "\xe9t\xe9", false}, CasUtf8{"suite_seule", "\x80", false},
                      CasUtf8{"tronque", "a\xe2\x82", false},
                      CasUtf8{"forme_trop_longue", "\xc0\xaf", false},
                      CasUtf8{"forme_trop_longue_3", "\xe0\x80\xaf", false},
                      CasUtf8{"substitut", "\xed\xa0\x80", false},
                      CasUtf8{"au_dela_de_10FFFF", "\xf4\x90\x80\x80", false},
                      CasUtf8{"octet_ff", "\xff", false}),
    [](const auto& info) { return std::string(info.param.cas); });

} // namespace
} // namespace kalvimbra

// ASCII names are folded without decoding them; they must match as the decoding path matches
// them. The oracle: the same names with "é" added, which take the decoding path.

namespace kalvimbra {
namespace {

TEST(IndexNomsAscii, MatchesEveryPairOfCharactersAsTheDecodingPath) {
    for (int premier = 1; premier < 0x80; ++premier) {
        if (premier == '/')
            continue;
        const QByteArray nom = "x" + QByteArray(1, char(premier)) + ".jpg";
        IndexNoms ascii({NomNatif{nom}});
        IndexNoms accentue({NomNatif{nom + "\xC3\xA9"}});
        for (int second = 1; second < 0x80; ++second) {
            const QByteArray autre = "X" + QByteArray(1, char(second)) + ".JPG";
            ASSERT_EQ(ascii.occupe({autre}), accentue.occupe({autre + "\xC3\x89"})) // "É"
                << premier << " " << second;
        }
        ascii.retire({nom.toUpper()});
        accentue.retire({nom.toUpper() + "\xC3\x89"});
        EXPECT_EQ(ascii.taille(), accentue.taille()) << premier;
    }
}

// The folded form the index compares, spelt with the text functions: MajusculesSimples of the
// name's text, its bytes that are not UTF-8 standing as characters of their own.
QString PliageAttendu(const QByteArray& octets) {
    return MajusculesSimples(TexteDepuisOctets(octets));
}

// Every name made of two pieces against every other: found exactly when the folded texts are
// equal. The pieces mix ASCII, letters whose upper case is ASCII (dotless i, long s), others
// that keep theirs (sharp s) or change plane (micro sign, y with diaeresis), a byte-order mark,
// a character beyond U+FFFF, a character whose UTF-8 bytes read as ASCII letters would not, and
// bytes that are not UTF-8 (alone, cut short, overlong, an encoded surrogate).
TEST(IndexNoms, FindsANameExactlyWhenTheFoldedTextsAreEqual) {
    const std::vector<QByteArray> morceaux = {"a",
                                              "A",
                                              "ab",
                                              "AB",
                                              "i",
                                              "I",
                                              "s",
                                              "S",
                                              ".jpg",
                                              ".JPG",
                                              "\xc4\xb1",
                                              "\xc5\xbf",
                                              "\xc3\x9f",
                                              "\xc2\xb5",
                                              "\xce\x9c",
                                              "\xc3\xbf",
                                              "\xc5\xb8",
                                              "\xc3\xa9",
                                              "\xc3\x89",
                                              "\xef\xbb\xbf",
                                              "\xf0\x90\x90\xa8",
                                              "\xe4\x89\x81",
                                              "\xff",
                                              "\xe9",
                                              "\xc3",
                                              "\xc0\xaf",
                                              "\xed\xa0\x80",
                                              "\xef\xbf\xbd"};
    std::vector<QByteArray> noms;
    for (const QByteArray& premier : morceaux) {
        for (const QByteArray& second : morceaux)
            noms.push_back(premier + second);
    }
    for (const QByteArray& nom : noms) {
        const IndexNoms index({NomNatif{nom}});
        const QString plie = PliageAttendu(nom);
        for (const QByteArray& autre : noms) {
            ASSERT_EQ(index.occupe({autre}), PliageAttendu(autre) == plie)
                << nom.toHex().constData() << " " << autre.toHex().constData();
        }
    }
}

// Names added and removed past the first sizes of the table: each is found while it is counted
// there, whichever came first.
TEST(IndexNoms, KeepsEveryNameAsItGrows) {
    IndexNoms index;
    const auto nom = [](int i) {
        return NomNatif{QByteArray(i % 3 ? "IMG_" : "\xc3\xa9t\xc3\xa9_") + QByteArray::number(i) +
                        (i % 2 ? ".jpg" : ".JPG")};
    };
    for (int i = 0; i < 5000; ++i)
        index.ajoute(nom(i));
    for (int i = 0; i < 5000; i += 2)
        index.retire(nom(i));
    for (int i = 0; i < 5000; i += 4)
        index.ajoute(nom(i));
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(index.occupe(nom(i)), i % 2 == 1 || i % 4 == 0) << i;
    EXPECT_EQ(index.taille(), 2500 + 1250);
    // A copy answers as the original, then each follows its own changes.
    IndexNoms copie = index;
    for (int i = 5000; i < 9000; ++i)
        copie.ajoute(nom(i));
    copie.retire(nom(1));
    EXPECT_FALSE(index.occupe(nom(5000)));
    EXPECT_TRUE(index.occupe(nom(1)));
    EXPECT_TRUE(copie.occupe(nom(8999)));
    EXPECT_FALSE(copie.occupe(nom(1)));
    EXPECT_EQ(copie.taille(), 2500 + 1250 + 4000 - 1);
    index = copie;
    EXPECT_TRUE(index.occupe(nom(8999)));
    EXPECT_EQ(index.taille(), copie.taille());
}

TEST(EstNomSimpleAscii, RefusesSeparatorsAndNulAnywhere) {
    EXPECT_TRUE(EstNomSimple({"IMG_0001.JPG"}));
    EXPECT_FALSE(EstNomSimple({"a/b"}));
    EXPECT_FALSE(EstNomSimple({"/"}));
    EXPECT_FALSE(EstNomSimple({QByteArray("ab\0c", 4)}));
    EXPECT_FALSE(EstNomSimple({QByteArray("\0", 1)}));
    EXPECT_FALSE(EstNomSimple({".."}));
    EXPECT_TRUE(EstNomSimple({"..."}));
}

} // namespace
} // namespace kalvimbra
