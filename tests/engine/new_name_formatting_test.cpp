// SPDX-License-Identifier: GPL-3.0-or-later
// CleDateHeure: the sort key of a date-time writes the same text as Qt's own formatting
// ("yyyyMMdd" then "HHmmss"), whose ordinal order is the time order; the keys the facts keep
// (CleTri, a number where that text is 14 digits) sort as those texts do.

#include "engine/file_facts.h"
#include "engine/new_name.h"
#include "engine/rename_plan.h"

#include "support/text.h"
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>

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

const CasCle kCasCles[] = {
    CasCle{"Photo", QDate(2003, 11, 29), QTime(7, 55, 0)},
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
    CasCle{"NoTime", QDate(2003, 11, 29), QTime()},
};

class CleDate : public testing::TestWithParam<CasCle> {};

TEST_P(CleDate, IsQtsOwnText) {
    const QDateTime dateHeure(GetParam().date, GetParam().heure);
    EXPECT_EQ(CleDateHeure(dateHeure), CleDeQt(dateHeure));
}

INSTANTIATE_TEST_SUITE_P(Dates, CleDate, testing::ValuesIn(kCasCles),
                         [](const testing::TestParamInfo<CasCle>& info) {
                             return std::string(info.param.nom);
                         });

TEST(CleDateOrdre, FollowsTheTimeOrderAcrossAYear) {
    QDateTime precedente(QDate(2020, 12, 31), QTime(23, 59, 59));
    for (int heures = 0; heures < 366 * 24; heures += 7) {
        const QDateTime suivante(QDate(2021, 1, 1).addDays(heures / 24),
                                 QTime(heures % 24, heures % 60, heures % 59));
        EXPECT_LT(CleDateHeure(precedente), CleDateHeure(suivante)) << heures;
        precedente = suivante;
    }
}

// Every date-time of the table, in reverse, three times: a second later, then twice as it is.
// Numbers and texts among each other come in the order of the texts, equal keys in the list's
// order.
TEST(CleDateOrdre, NumbersSortAsTheirTexts) {
    std::vector<FaitsListe> faits;
    std::vector<QString> textes;
    for (auto cas = std::rbegin(kCasCles); cas != std::rend(kCasCles); ++cas) {
        for (const int secondes : {1, 0, 0}) {
            const ChampsDateHeure champs{cas->date, cas->heure.addSecs(secondes)};
            FaitsListe fait;
            fait.cle = CleTri::DeDateHeure(champs);
            faits.push_back(fait);
            textes.push_back(CleDateHeure(champs));
            if (fait.cle.nombre >= 0) {
                EXPECT_EQ(QString::number(fait.cle.nombre).rightJustified(14, u'0'), textes.back())
                    << cas->nom;
            }
        }
    }
    std::vector<qsizetype> attendu(faits.size());
    std::iota(attendu.begin(), attendu.end(), qsizetype(0));
    std::stable_sort(attendu.begin(), attendu.end(), [&](qsizetype a, qsizetype b) {
        return textes[std::size_t(a)] < textes[std::size_t(b)];
    });

    EXPECT_EQ(OrdreDeNumerotation(faits), attendu);

    // The numbers alone, in the same way: equal keys in the list's order.
    std::vector<FaitsListe> nombres;
    for (const FaitsListe& fait : faits) {
        if (fait.cle.nombre >= 0)
            nombres.push_back(fait);
    }
    ASSERT_GT(nombres.size(), 6u);
    std::vector<qsizetype> attenduNombres(nombres.size());
    std::iota(attenduNombres.begin(), attenduNombres.end(), qsizetype(0));
    std::stable_sort(attenduNombres.begin(), attenduNombres.end(), [&](qsizetype a, qsizetype b) {
        return nombres[std::size_t(a)].cle.nombre < nombres[std::size_t(b)].cle.nombre;
    });
    EXPECT_EQ(OrdreDeNumerotation(nombres), attenduNombres);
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
