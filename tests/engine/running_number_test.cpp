// SPDX-License-Identifier: GPL-3.0-or-later
// NouveauNom writes the running number and the list's width with QString::number: the same
// digits as NombreEnTexte for every whole number a list can count.

#include "support/text.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

TEST(NumeroDOrdre, QStringNumberWritesWhatNombreEnTexteWrites) {
    std::vector<qint64> nombres = {
        0, 1, 9, 10, 99, 100, 999'999, 1'000'000, 2'147'483'647, 2'147'483'648};
    for (qint64 puissance = 1; puissance < 1'000'000'000'000; puissance *= 10) {
        nombres.push_back(puissance - 1);
        nombres.push_back(puissance);
        nombres.push_back(puissance + 1);
    }
    for (qint64 n = 0; n < 100'000; n += 37)
        nombres.push_back(n);
    for (const qint64 n : nombres)
        ASSERT_EQ(QString::number(n), NombreEnTexte(double(n))) << n;
}

} // namespace
} // namespace kalvimbra
