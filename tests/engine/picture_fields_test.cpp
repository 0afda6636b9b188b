// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures write the fields of a date-time and nothing else: a local date-time and a UTC one
// with the same fields give the same text, daylight-saving gap and overlap included. NouveauNom
// relies on it to hold shot dates in UTC.

#include "engine/date_picture.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

struct CasChamps {
    const char* nom;
    QDate date;
    QTime heure;
};

class ChampsSeuls : public testing::TestWithParam<CasChamps> {};

TEST_P(ChampsSeuls, LocalAndUtcWriteTheSame) {
    const QString motif =
        QStringLiteral("d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy yyyy "
                       "h hh n nn s ss ttttt c hh:mm AM/PM");
    const ImageDateHeure image(motif);
    const QDateTime locale(GetParam().date, GetParam().heure);
    const QDateTime utc(GetParam().date, GetParam().heure, Qt::UTC);
    EXPECT_EQ(image.ecrit(locale), image.ecrit(utc));
    EXPECT_EQ(ImageDateHeure().ecrit(locale), ImageDateHeure().ecrit(utc));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ChampsSeuls,
    testing::Values(CasChamps{"Photo", QDate(2003, 11, 29), QTime(7, 55, 0)},
                    CasChamps{"Fallback", QDate(2000, 1, 1), QTime(0, 0, 0)},
                    CasChamps{"DaylightSavingGap", QDate(2021, 3, 28), QTime(2, 30, 0)},
                    CasChamps{"DaylightSavingOverlap", QDate(2021, 10, 31), QTime(2, 30, 0)},
                    CasChamps{"Year100", QDate(100, 1, 1), QTime(23, 59, 59)},
                    CasChamps{"Year9999", QDate(9999, 12, 31), QTime(12, 0, 0)},
                    CasChamps{"Afternoon", QDate(2024, 2, 29), QTime(15, 4, 5)}),
    [](const testing::TestParamInfo<CasChamps>& info) { return std::string(info.param.nom); });

} // namespace
} // namespace kalvimbra
