// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding of the "0.0" and "0.000" patterns on values that are exact decimal halves although
// their nearest double, once scaled, falls just below the half (0.5005 * 1000 gives
// 500.49999999999994): the half goes away from zero as for any other half.

#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::ConstructeurExif;
using test::Ifd;
using test::Ordre;

// Each value is a numerator and a denominator. They are unsigned even for a signed tag, so a
// negative numerator is given by its two's complement bits.
struct CasDemi {
    const char* nom;
    quint16 tag;
    quint16 type;
    std::vector<std::pair<quint32, quint32>> valeurs;
    QString attendu; // en_US

    friend void PrintTo(const CasDemi& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class DemiDecimal : public testing::TestWithParam<CasDemi> {};

TEST_P(DemiDecimal, VaALOpposeDeZero) {
    const CasDemi& cas = GetParam();
    // The expected texts use a decimal point, so the locale is fixed whatever the machine's own
    // is.
    test::LocaleImposee locale(test::Americain());
    ConstructeurExif bloc(Ordre::Intel);
    // The count is the number of fractions, not of bytes or of 32-bit integers: two for {1001,
    // 2000}, {1, 1}.
    bloc.entree(Ifd::Zero, cas.tag, cas.type, quint32(cas.valeurs.size()),
                bloc.rationnels(cas.valeurs));
    const clsEXIF exif = test::LitOctets(bloc.bloc());
    QString texte;
    exif.MetaInfo(cas.tag, texte);
    EXPECT_EQ(texte.toStdString(), cas.attendu.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cas, DemiDecimal,
                         testing::Values(CasDemi{"ListeCinqCentUnSurDeuxMille",
                                                 0x013E,
                                                 test::type::Rational,
                                                 {{1001, 2000}, {1, 1}},
                                                 "0.501/1.000"},
                                         CasDemi{"ListeDixMilliemes",
                                                 0x0211,
                                                 test::type::Rational,
                                                 {{5015, 10000}, {1003, 2000}, {299, 1000}},
                                                 "0.502/0.502/0.299"},
                                         CasDemi{"ListeSigneeNegative",
                                                 0x0214,
                                                 test::type::SRational,
                                                 {{quint32(-1001), 2000}, {1, 2}},
                                                 "-0.501/0.500"},
                                         CasDemi{"ListeSansDemiInchangee",
                                                 0x013E,
                                                 test::type::Rational,
                                                 {{5004, 10000}, {4999, 10000}},
                                                 "0.500/0.500"}),
                         [](const testing::TestParamInfo<CasDemi>& info) {
                             return std::string(info.param.nom);
                         });

} // namespace
} // namespace kalvimbra
