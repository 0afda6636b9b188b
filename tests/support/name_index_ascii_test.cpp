// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII names are folded without decoding them; they must match as the decoding path matches
// them. The oracle: the same names with "é" added, which take the decoding path.

#include "support/name_index.h"

#include <gtest/gtest.h>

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
