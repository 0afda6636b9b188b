// The shot date of a video from its stored date: the movie header's UTC time in the computer's
// local time (Europe/Paris here, set for the test) unless the settings say the camera wrote its
// local time there; a date item's own local time as written, whatever the setting.

#include "engine/new_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kalvimbra {
namespace {

using bmff::DateFilm;
using bmff::OrigineDateFilm;

struct CasHeure {
    const char* nom;
    DateFilm date;
    HeureFilm reglage;
    QTime attendue;
    friend void PrintTo(const CasHeure& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// The process's time zone for one test, put back after it.
class HeureDuFilm : public testing::TestWithParam<CasHeure> {
protected:
    void SetUp() override {
        if (const char* avant = std::getenv("TZ"))
            avant_ = avant;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        if (avant_)
            setenv("TZ", avant_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> avant_;
};

TEST_P(HeureDuFilm, SelonLOrigineEtLeReglage) {
    const ChampsDateHeure champs = ChampsDuFilm(GetParam().date, GetParam().reglage);
    EXPECT_EQ(champs.jour, QDate(2019, 7, 24));
    EXPECT_EQ(champs.heure, GetParam().attendue);
}

const QDate Jour(2019, 7, 24);
const DateFilm EnTete{Jour, QTime(8, 25, 57), true, OrigineDateFilm::EnTeteFilm};
const DateFilm Cle{Jour, QTime(11, 25, 40), false, OrigineDateFilm::CleCreationDate};
const DateFilm JourUtc{Jour, QTime(6, 0, 0), true, OrigineDateFilm::JourUdta};

INSTANTIATE_TEST_SUITE_P(
    Cas, HeureDuFilm,
    testing::Values(CasHeure{"enTeteUtc", EnTete, HeureFilm::Utc, QTime(10, 25, 57)},
                    CasHeure{"enTeteLocale", EnTete, HeureFilm::Locale, QTime(8, 25, 57)},
                    CasHeure{"cleUtc", Cle, HeureFilm::Utc, QTime(11, 25, 40)},
                    CasHeure{"cleLocale", Cle, HeureFilm::Locale, QTime(11, 25, 40)},
                    CasHeure{"texteZUtc", JourUtc, HeureFilm::Utc, QTime(8, 0, 0)},
                    CasHeure{"texteZLocale", JourUtc, HeureFilm::Locale, QTime(8, 0, 0)}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(HeureDuFilmMots, LesMotsDeLOption) {
    EXPECT_EQ(HeureFilmDuMot(u"utc"), HeureFilm::Utc);
    EXPECT_EQ(HeureFilmDuMot(u"local"), HeureFilm::Locale);
    EXPECT_FALSE(HeureFilmDuMot(u"UTC"));
    EXPECT_EQ(MotHeureFilm(HeureFilm::Locale), QStringView(u"local"));
}

} // namespace
} // namespace kalvimbra
