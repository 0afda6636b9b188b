// SPDX-License-Identifier: GPL-3.0-or-later
// ReglesHeureLocale gives the C library's local time: the same fields as Qt's conversion in
// Qt::LocalTime, the same offset as localtime_r, for zone files and rules written in TZ, across
// the changes of offset, before the first one a zone file lists and after the last.

#include "support/local_time_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <cstdlib>
#include <ctime>

namespace kalvimbra {
namespace {

// Sets TZ (or unsets it, for nullopt) for the test's life, as the C library sees it.
class ZoneDuTest {
public:
    explicit ZoneDuTest(const std::optional<std::string>& tz) {
        if (const char* ancien = std::getenv("TZ"))
            ancien_ = ancien;
        if (tz)
            setenv("TZ", tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ~ZoneDuTest() {
        if (ancien_)
            setenv("TZ", ancien_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> ancien_;
};

qint64 Utc(int annee, int mois, int jour, int heure, int minute = 0) {
    return QDateTime(QDate(annee, mois, jour), QTime(heure, minute), Qt::UTC).toSecsSinceEpoch();
}

struct Zone {
    const char* nom;
    std::optional<std::string> tz;
    std::vector<qint64> instants; // each one is tried with the seconds and half-hours around it
};

class HeureLocale : public ::testing::TestWithParam<Zone> {};

void ComparePourInstant(const ReglesHeureLocale& regles, qint64 instant) {
    const QDateTime qt = QDateTime::fromSecsSinceEpoch(instant, Qt::LocalTime);
    const time_t temps = time_t(instant);
    struct tm local {};
    ASSERT_NE(localtime_r(&temps, &local), nullptr);
    const QDateTime converti = regles.enHeureLocale(instant);
    EXPECT_EQ(converti.date(), qt.date()) << instant;
    EXPECT_EQ(converti.time(), qt.time()) << instant;
    EXPECT_EQ(converti.offsetFromUtc(), local.tm_gmtoff) << instant;
    EXPECT_EQ(converti.toSecsSinceEpoch(), instant);
}

TEST_P(HeureLocale, GivesTheCLibrarysLocalTime) {
    const ZoneDuTest zone(GetParam().tz);
    const ReglesHeureLocale regles = ReglesHeureLocale::DuSysteme();
    for (const qint64 instant : GetParam().instants) {
        for (const qint64 ecart : {0, -1, 1, -1800, 1800, -3600, 3600, -7200, 7200})
            ComparePourInstant(regles, instant + ecart);
    }
    // And a sweep of two centuries, a little more than a day apart.
    for (qint64 instant = Utc(1900, 1, 1, 0); instant < Utc(2100, 1, 1, 0); instant += 86400 + 3671)
        ComparePourInstant(regles, instant);
}

// The changes of 2021 in Europe: summer from 01:00 UTC on March 28 (the gap: 02:00 to 03:00 local
// time does not exist), back at 01:00 UTC on October 31 (the overlap: 02:00 to 03:00 twice).
const std::vector<qint64> kEurope2021 = {Utc(2021, 3, 28, 1), Utc(2021, 10, 31, 1),
                                         Utc(2021, 10, 31, 0, 30), Utc(2021, 10, 31, 1, 30)};

INSTANTIATE_TEST_SUITE_P(
    Zones, HeureLocale,
    ::testing::Values(
        Zone{"Paris",
             "Europe/Paris",
             {Utc(2021, 3, 28, 1), Utc(2021, 10, 31, 1), Utc(2021, 10, 31, 1, 30),
              Utc(1850, 6, 1, 12),  // before the first change: local mean time
              Utc(1944, 10, 7, 23), // the end of the war-time double hour
              Utc(2300, 7, 1, 12), Utc(2300, 10, 28, 1), Utc(2300, 12, 1, 12)}},
        Zone{"NewYork",
             "America/New_York",
             {Utc(2021, 3, 14, 7), Utc(2021, 11, 7, 6), Utc(2021, 11, 7, 5, 30),
              Utc(2038, 3, 14, 7), // the first change past the 32-bit times
              Utc(1883, 11, 18, 17), Utc(1800, 1, 1, 0)}},
        Zone{"LordHowe",
             "Australia/Lord_Howe", // half an hour of summer time
             {Utc(2021, 4, 3, 15), Utc(2021, 10, 2, 15, 30), Utc(2200, 1, 1, 0)}},
        Zone{"Sydney",
             "Australia/Sydney", // the summer spans the new year
             {Utc(2021, 4, 3, 16), Utc(2021, 10, 2, 16), Utc(2021, 12, 31, 13)}},
        Zone{"Tokyo",
             "Asia/Tokyo",
             {Utc(1887, 12, 31, 15), Utc(1951, 9, 8, 15), Utc(2400, 1, 1, 0)}},
        Zone{"Casablanca",
             "Africa/Casablanca", // summer time stopped for each Ramadan
             {Utc(2021, 4, 11, 2), Utc(2021, 5, 16, 2), Utc(2087, 1, 1, 0)}},
        Zone{"Kolkata", "/usr/share/zoneinfo/Asia/Kolkata", {Utc(1942, 9, 1, 0)}},
        Zone{"ColonPrefix", ":Europe/Paris", kEurope2021},
        Zone{"RuleInTz",
             "CET-1CEST,M3.5.0,M10.5.0/3",
             {Utc(2021, 3, 28, 1), Utc(2021, 10, 31, 1), Utc(1960, 7, 1, 0), Utc(2500, 7, 1, 0)}},
        Zone{"SouthernRule",
             "AEST-10AEDT,M10.1.0,M4.1.0/3",
             {Utc(2021, 4, 3, 16), Utc(2021, 10, 2, 16), Utc(1960, 7, 1, 0)}},
        Zone{"JulianRule",
             "NZST-12NZDT-13,J275/2,J96/3",
             {Utc(2024, 4, 5, 14), Utc(2023, 10, 1, 14)}},
        Zone{"QuotedNames", "<+0330>-3:30", {Utc(2021, 1, 1, 0)}},
        Zone{"EmptyIsUtc", "", kEurope2021}, Zone{"UnknownIsUtc", "Nulle/Part", kEurope2021},
        Zone{"Unset", std::nullopt, kEurope2021}),
    [](const auto& info) { return std::string(info.param.nom); });

// The rules once read convert on any number of threads at once, each giving the same answers.
TEST(HeureLocaleParallele, ThreadsShareTheRulesReadOnce) {
    const ZoneDuTest zone(std::string("Europe/Paris"));
    const ReglesHeureLocale regles = ReglesHeureLocale::DuSysteme();
    std::vector<int> attendus;
    for (int index = 0; index < 2000; ++index)
        attendus.push_back(regles.decalage(Utc(2021, 1, 1, 0) + qint64(index) * 17 * 3600));
    std::vector<int> trouves(4 * attendus.size());
    {
        std::vector<std::jthread> fils;
        for (std::size_t fil = 0; fil < 4; ++fil) {
            fils.emplace_back([&, fil] {
                for (std::size_t index = 0; index < attendus.size(); ++index)
                    trouves[fil * attendus.size() + index] =
                        regles.enHeureLocale(Utc(2021, 1, 1, 0) + qint64(index) * 17 * 3600)
                            .offsetFromUtc();
            });
        }
    }
    for (std::size_t index = 0; index < trouves.size(); ++index)
        EXPECT_EQ(trouves[index], attendus[index % attendus.size()]) << index;
}

TEST(HeureLocaleFichier, WhatIsNotAZoneFileIsRefused) {
    EXPECT_FALSE(ReglesHeureLocale::DuFichierZone(QByteArray()).has_value());
    EXPECT_FALSE(ReglesHeureLocale::DuFichierZone("TZif2 trop court").has_value());
    EXPECT_FALSE(ReglesHeureLocale::DuFichierZone(QByteArray(200, 'x')).has_value());
}

} // namespace
} // namespace kalvimbra
