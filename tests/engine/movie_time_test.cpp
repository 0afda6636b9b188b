// SPDX-License-Identifier: GPL-3.0-or-later
// The shot date of a video: the movie header's UTC time in the computer's local time
// (Europe/Paris here, set for the test) unless the settings say the camera wrote its local time
// there; a creation date item's own local time as written, whatever the setting. And of a HEIC
// photo, through the same reading.

#include "common/bmff_builder.h"
#include "common/engine_fixtures.h"
#include "common/exif_builder.h"
#include "common/fake_file_system.h"
#include "engine/new_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kalvimbra {
namespace {

// lit() stores the movie and reads it back under this one text, so the folder the fake file system
// knows and the folder that is read stay the same.
const QString kRepert = QStringLiteral("/videos/");

// One row gives the movie to build, the setting to read it under, and the time and source that
// must come out. The day is not in the row: the test body checks the same day for each.
struct CasHeure {
    const char* nom;
    test::ReglagesFilm film;
    HeureFilm reglage;
    QTime attendue;
    SourceDateCliche source;
    friend void PrintTo(const CasHeure& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// The process's time zone for one test, put back after it.
class HeureDuFilm : public testing::TestWithParam<CasHeure> {
protected:
    // The earlier TZ is copied into a std::string before setenv() runs, because the pointer
    // getenv() returns may stop being valid once the variable changes.
    void SetUp() override {
        if (const char* avant = std::getenv("TZ"))
            avant_ = avant;
        setenv("TZ", "Europe/Paris", 1);
        // The C library may keep the zone it read earlier; tzset() makes it take the new TZ.
        tzset();
    }
    // A TZ that was not set before is removed again rather than set to an empty text, which would
    // be a zone setting of its own.
    void TearDown() override {
        if (avant_)
            setenv("TZ", avant_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Stores the bytes as video.mov, then reads their facts with the given setting. The name stays
    // the same for the HEIC photo too, so that test also shows that the kind of file is told by
    // its content and not by its extension.
    FaitsLus lit(const QByteArray& fichier, HeureFilm heure) {
        systeme_.ajouteFichier(kRepert, QStringLiteral("video.mov"), fichier);
        ReglagesModele reglages;
        reglages.heureFilm = heure;
        ContexteNommage contexte(reglages, 1,
                                 {test::CatalogueEnMemoire(test::LignesCatalogueDeTest()), {}},
                                 nullptr, systeme_);
        return LitFaits(contexte, CheminNatif::depuisTexte(kRepert),
                        NomNatif::depuisTexte(QStringLiteral("video.mov")));
    }

    test::SystemeFichiersFactice systeme_;
    std::optional<std::string> avant_;
};

// The day holds in each row because neither the shift to Paris time nor the +0300 offset crosses
// midnight.
TEST_P(HeureDuFilm, SelonLOrigineEtLeReglage) {
    const FaitsLus faits = lit(test::Film(GetParam().film), GetParam().reglage);
    EXPECT_EQ(faits.cliche.jour, QDate(2019, 7, 24));
    EXPECT_EQ(faits.cliche.heure, GetParam().attendue);
    EXPECT_EQ(faits.sourceCliche, GetParam().source);
    EXPECT_TRUE(faits.message.isEmpty());
}

// The header says 08:25:57 UTC. A creation date, when given, says another second (08:25:40 once
// put in UTC), so the expected time alone shows which of the two was read. With no argument the
// movie has the header's time only.
test::ReglagesFilm Film(const QByteArray& creationDate = {}) {
    test::ReglagesFilm film;
    film.secondes1904 =
        test::Secondes1904(QDateTime(QDate(2019, 7, 24), QTime(8, 25, 57), Qt::UTC));
    film.creationDateMeta = creationDate;
    return film;
}

// Paris is at UTC+2 in July, so the header's 08:25:57 gives 10:25:57 under Utc and stays 08:25:57
// under Locale. The item 11:25:40+0300 would be 10:25:40 in Paris; both rows expect 11:25:40, its
// text before the offset, and prefer it to the header.
INSTANTIATE_TEST_SUITE_P(
    Cas, HeureDuFilm,
    testing::Values(CasHeure{"enTeteUtc", Film(), HeureFilm::Utc, QTime(10, 25, 57),
                             SourceDateCliche::EnTeteFilm},
                    CasHeure{"enTeteLocale", Film(), HeureFilm::Locale, QTime(8, 25, 57),
                             SourceDateCliche::EnTeteFilm},
                    CasHeure{"cleUtc", Film("2019-07-24T11:25:40+0300"), HeureFilm::Utc,
                             QTime(11, 25, 40), SourceDateCliche::QuickTimeCreation},
                    CasHeure{"cleLocale", Film("2019-07-24T11:25:40+0300"), HeureFilm::Locale,
                             QTime(11, 25, 40), SourceDateCliche::QuickTimeCreation}),
    [](const auto& info) { return std::string(info.param.nom); });

// Zero in the header counts as no date, not as the first second of 1904: the default day comes
// out, with Aucune as its source. Being a TEST_F on a fixture with parameters, it must not call
// GetParam().
TEST_F(HeureDuFilm, UnFilmSansDateALaDateParDefaut) {
    test::ReglagesFilm film = Film();
    film.secondes1904 = 0;
    const FaitsLus faits = lit(test::Film(film), HeureFilm::Utc);
    EXPECT_EQ(faits.cliche.jour, QDate(2000, 1, 1));
    EXPECT_EQ(faits.sourceCliche, SourceDateCliche::Aucune);
}

// An EXIF date has no zone and must be left as written. Under Utc, a conversion to Paris summer
// time would give 17:47:53 instead of 15:47:53.
TEST_F(HeureDuFilm, UnePhotoHeicDonneSaDateExif) {
    test::ConstructeurExif bloc(test::Ordre::Motorola);
    bloc.ascii(test::Ifd::Exif, TagDateTimeOriginal, "2021:04:11 15:47:53");
    test::ReglagesHeif heif;
    heif.tiff = bloc.tiff();
    const FaitsLus faits = lit(test::Heif(heif), HeureFilm::Utc);
    EXPECT_EQ(faits.cliche.jour, QDate(2021, 4, 11));
    EXPECT_EQ(faits.cliche.heure, QTime(15, 47, 53));
    EXPECT_EQ(faits.sourceCliche, SourceDateCliche::ExifDateTimeOriginal);
}

// The words are matched with their case, so "UTC" gives no value while "utc" does.
TEST(HeureDuFilmMots, LesMotsDeLOption) {
    EXPECT_EQ(HeureFilmDuMot(u"utc"), HeureFilm::Utc);
    EXPECT_EQ(HeureFilmDuMot(u"local"), HeureFilm::Locale);
    EXPECT_FALSE(HeureFilmDuMot(u"UTC"));
    EXPECT_EQ(MotHeureFilm(HeureFilm::Locale), QStringView(u"local"));
}

} // namespace
} // namespace kalvimbra
