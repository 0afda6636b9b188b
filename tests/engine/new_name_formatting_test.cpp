// SPDX-License-Identifier: GPL-3.0-or-later
// CleDateHeure: the sort key of a date-time writes the same text as Qt's own formatting
// ("yyyyMMdd" then "HHmmss"), whose ordinal order is the time order.

#include "engine/new_name.h"

#include "support/text.h"
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

struct CasCle {
    const char* nom;
    QDate date;
    QTime heure;
};

QString CleDeQt(const QDateTime& dateHeure) {
    return dateHeure.date().toString(QStringLiteral("yyyyMMdd")) +
           dateHeure.time().toString(QStringLiteral("HHmmss"));
}

class CleDate : public testing::TestWithParam<CasCle> {};

TEST_P(CleDate, IsQtsOwnText) {
    const QDateTime dateHeure(GetParam().date, GetParam().heure);
    EXPECT_EQ(CleDateHeure(dateHeure), CleDeQt(dateHeure));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, CleDate,
    testing::Values(CasCle{"Photo", QDate(2003, 11, 29), QTime(7, 55, 0)},
                    CasCle{"Fallback", QDate(2000, 1, 1), QTime(0, 0, 0)},
                    CasCle{"ZeroDate", QDate(1899, 12, 30), QTime(0, 0, 0)},
                    CasCle{"LastSecond", QDate(9999, 12, 31), QTime(23, 59, 59, 999)},
                    CasCle{"Year1", QDate(1, 1, 1), QTime(1, 2, 3)},
                    CasCle{"Year99", QDate(99, 6, 7), QTime(12, 0, 0)},
                    CasCle{"Year999", QDate(999, 10, 11), QTime(9, 9, 9)},
                    CasCle{"Year10000", QDate(10000, 1, 1), QTime(0, 0, 0)},
                    CasCle{"YearMinus5", QDate(-5, 3, 1), QTime(0, 0, 0)},
                    CasCle{"DaylightSavingGap", QDate(2021, 3, 28), QTime(2, 30, 0)},
                    CasCle{"DaylightSavingOverlap", QDate(2021, 10, 31), QTime(2, 30, 0)},
                    CasCle{"NoDate", QDate(), QTime(10, 0, 0)},
                    CasCle{"NoTime", QDate(2003, 11, 29), QTime()}),
    [](const testing::TestParamInfo<CasCle>& info) { return std::string(info.param.nom); });

TEST(CleDateOrdre, FollowsTheTimeOrderAcrossAYear) {
    QDateTime precedente(QDate(2020, 12, 31), QTime(23, 59, 59));
    for (int heures = 0; heures < 366 * 24; heures += 7) {
        const QDateTime suivante(QDate(2021, 1, 1).addDays(heures / 24),
                                 QTime(heures % 24, heures % 60, heures % 59));
        EXPECT_LT(CleDateHeure(precedente), CleDateHeure(suivante)) << heures;
        precedente = suivante;
    }
}

} // namespace
} // namespace kalvimbra

// NouveauNom writes the running number and the list's width with QString::number: the same
// digits as NombreEnTexte for every whole number a list can count.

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
