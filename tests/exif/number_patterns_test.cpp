// SPDX-License-Identifier: GPL-3.0-or-later
// The number conversions behind the reader's texts and MetaInfo's result.

#include "exif/number_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvimbra::exif {
namespace {

// An empty attendu means the value has no text at all, as for infinity and NaN.
struct CasFormat {
    const char* nom;
    double valeur;
    int decimales;
    std::optional<QString> attendu;
};

const double Infini = std::numeric_limits<double>::infinity();

// Halves move away from zero here: 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero
// loses its sign, so -0.04 with one decimal is "0,0".
const CasFormat casFormats[] = {
    {"Whole", 256, 0, "256"},
    {"HalfAwayFromZeroUp", 2.5, 0, "3"},
    {"HalfAwayFromZeroDown", -2.5, 0, "-3"},
    {"OneDecimalHalf", 2.25, 1, "2,3"},
    {"NegativeOneDecimal", -0.3333, 1, "-0,3"},
    {"RoundsToZeroWithoutSign", -0.04, 1, "0,0"},
    {"ThreeDecimalsLeadingZeros", 0.0005, 3, "0,001"},
    {"ThreeDecimalsPadded", 0.25, 3, "0,250"},
    {"LargeValue", 4294967295.0, 1, "4294967295,0"},
    {"Infinite", Infini, 0, std::nullopt},
    {"Undefined", std::nan(""), 1, std::nullopt},
};

class Format : public ::testing::TestWithParam<CasFormat> {};

TEST_P(Format, Pattern) {
    EXPECT_EQ(FormatNombre(GetParam().valeur, GetParam().decimales, u","), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, Format, ::testing::ValuesIn(casFormats),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Format, HugeValueKeepsAllItsDigits) {
    const std::optional<QString> texte = FormatNombre(std::pow(2.0, 1000), 0, u".");
    ASSERT_TRUE(texte);
    // 2^1000 is about 1.07 × 10^301, hence 302 digits, with no exponent and no cut at the width of
    // an integer type.
    EXPECT_EQ(texte->size(), 302);
    EXPECT_TRUE(texte->startsWith("10715086071862673"));
}

// Ties go to the even neighbour, unlike in FormatNombre: 2.5 gives 2 here but 3 there.
TEST(Arrondi, HalvesGoToEven) {
    EXPECT_EQ(ArrondiPair(0.5), 0);
    EXPECT_EQ(ArrondiPair(1.5), 2);
    EXPECT_EQ(ArrondiPair(2.5), 2);
    EXPECT_EQ(ArrondiPair(-1.5), -2);
    EXPECT_EQ(ArrondiPair(-2.5), -2);
    EXPECT_EQ(ArrondiPair(2.4999), 2);
}

TEST(Arrondi, OutsideTheRange) {
    EXPECT_EQ(ArrondiPair(2147483647.4), 2147483647);
    // The tie between 2147483647 and 2147483648 goes to the even one, which no longer fits 32
    // bits. At the lower end the same rule brings -2147483648.5 back into range.
    EXPECT_EQ(ArrondiPair(2147483647.5), std::nullopt);
    EXPECT_EQ(ArrondiPair(-2147483648.5), -2147483648);
    EXPECT_EQ(ArrondiPair(std::nan("")), std::nullopt);
    // The saturating form always has a number to give: the nearest limit when out of range, and 0
    // for NaN.
    EXPECT_EQ(ArrondiPairSature(4294967295.0), 2147483647);
    EXPECT_EQ(ArrondiPairSature(-Infini), std::numeric_limits<qint32>::min());
    EXPECT_EQ(ArrondiPairSature(std::nan("")), 0);
}

TEST(NombreEnTete, LeadingNumber) {
    EXPECT_EQ(NombreEnTete(u"26"), 26);
    EXPECT_EQ(NombreEnTete(u"  -12.5 s"), -12.5);
    EXPECT_EQ(NombreEnTete(u"+7x"), 7);
    EXPECT_EQ(NombreEnTete(u".5"), 0.5);
    EXPECT_EQ(NombreEnTete(u"5."), 5);
    // Only a point separates decimals, so reading stops at the comma.
    EXPECT_EQ(NombreEnTete(u"2,5"), 2);
    EXPECT_EQ(NombreEnTete(u"-"), 0);
    EXPECT_EQ(NombreEnTete(u"?"), 0);
    EXPECT_EQ(NombreEnTete(u""), 0);
    // 400 nines exceed the largest double, about 1.8 × 10^308, and the result is infinity rather
    // than 0.
    EXPECT_TRUE(std::isinf(NombreEnTete(QString(400, u'9'))));
}

} // namespace
} // namespace kalvimbra::exif
