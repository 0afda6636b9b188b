// SPDX-License-Identifier: GPL-3.0-or-later
// The creation date of movies (MP4, MOV, 3GP): the QuickTime creation date items first, in their
// own local time, then the movie header's UTC time; and the bounds of the box walk on files of
// several gigabytes and on hostile ones.

#include "common/bmff_builder.h"
#include "exif/bmff_metadata.h"
#include "kept/memory_byte_source.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using bmff::DateFilm;
using bmff::OrigineDateFilm;
using test::ReglagesFilm;

std::optional<DateFilm> DateDe(const QByteArray& fichier) {
    SourceOctetsMemoire source(fichier);
    return bmff::LitMetadonneesBmff(source).dateFilm;
}

// This is 3646801557 seconds after the start of 1904: past the signed 32-bit maximum but within
// the unsigned one, so the 32-bit field of a version 0 mvhd can hold it.
const quint64 Juillet2019 =
    test::Secondes1904(QDateTime(QDate(2019, 7, 24), QTime(8, 25, 57), Qt::UTC));

struct CasFilm {
    const char* nom;
    ReglagesFilm reglages;
    std::optional<DateFilm> attendue;
    friend void PrintTo(const CasFilm& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

// The change is applied last, so a case can override the default header time, as the zero cases
// do.
ReglagesFilm Film(auto&& change) {
    ReglagesFilm reglages;
    reglages.secondes1904 = Juillet2019;
    change(reglages);
    return reglages;
}

const DateFilm EnTete{QDate(2019, 7, 24), QTime(8, 25, 57), true, OrigineDateFilm::EnTeteFilm};

// The expected hour is the one written in the text: its offset is not applied, and utc stays
// false.
DateFilm Locale(QTime heure, OrigineDateFilm origine) {
    return {QDate(2019, 7, 24), heure, false, origine};
}

class DateDuFilm : public testing::TestWithParam<CasFilm> {};

TEST_P(DateDuFilm, SuitLOrdreDesSources) {
    const std::optional<DateFilm> lue = DateDe(test::Film(GetParam().reglages));
    const std::optional<DateFilm>& attendue = GetParam().attendue;
    // Both must agree before either is dereferenced; after this, an empty expectation also means
    // an empty result.
    ASSERT_EQ(lue.has_value(), attendue.has_value());
    if (!attendue)
        return;
    EXPECT_EQ(lue->jour, attendue->jour);
    EXPECT_EQ(lue->heure, attendue->heure);
    EXPECT_EQ(lue->utc, attendue->utc);
    EXPECT_EQ(lue->origine, attendue->origine);
}

// Different seconds tell the sources apart: 57 for the header, 40 for the creation date key, 1 for
// the day under udta/meta, 2 for the day directly in udta. The key 11:25:40+0300 is 08:25:40 in
// UTC, but 11:25:40 is expected. A text that cannot be read as a full date and time, such as 2019
// alone, must let the header answer instead of ending the search.
INSTANTIATE_TEST_SUITE_P(
    Cas, DateDuFilm,
    testing::Values(
        CasFilm{"enTete32", Film([](auto&) {}), EnTete},
        CasFilm{"enTete64", Film([](auto& r) { r.versionMvhd = 1; }), EnTete},
        CasFilm{"enTeteZero", Film([](auto& r) { r.secondes1904 = 0; }), std::nullopt},
        CasFilm{"enTete64Zero", Film([](auto& r) {
                    // Zero means no date in the 64-bit field too, not midnight on 1 January 1904.
                    r.secondes1904 = 0;
                    r.versionMvhd = 1;
                }),
                std::nullopt},
        CasFilm{"cleDeMeta", Film([](auto& r) { r.creationDateMeta = "2019-07-24T11:25:40+0300"; }),
                Locale(QTime(11, 25, 40), OrigineDateFilm::CleCreationDate)},
        CasFilm{"cleDeUdtaMeta",
                Film([](auto& r) { r.creationDateUdtaMeta = "2019-07-24T11:25:40-04:00"; }),
                Locale(QTime(11, 25, 40), OrigineDateFilm::CleCreationDate)},
        CasFilm{"jourDeUdtaMeta",
                Film([](auto& r) { r.jourUdtaMeta = "2019-07-24T10:00:01+0200"; }),
                Locale(QTime(10, 0, 1), OrigineDateFilm::JourUdta)},
        CasFilm{"jourDeUdta", Film([](auto& r) { r.jourUdta = "2019-07-24T10:00:02+02"; }),
                Locale(QTime(10, 0, 2), OrigineDateFilm::JourUdta)},
        CasFilm{"cleAvantJour", Film([](auto& r) {
                    // With both present the key wins over the day, and its fraction of a second is
                    // dropped.
                    r.jourUdta = "2019-07-24T10:00:02+0200";
                    r.creationDateMeta = "2019-07-24T11:25:40.123+03:00";
                }),
                Locale(QTime(11, 25, 40), OrigineDateFilm::CleCreationDate)},
        CasFilm{"jourEnZ", Film([](auto& r) { r.jourUdta = "2019-07-24T06:00:00Z"; }),
                DateFilm{QDate(2019, 7, 24), QTime(6, 0), false, OrigineDateFilm::JourUdta}},
        CasFilm{"anneeSeulePuisEnTete", Film([](auto& r) { r.jourUdta = "2019"; }), EnTete},
        CasFilm{"cleIllisiblePuisEnTete",
                Film([](auto& r) { r.creationDateMeta = "24/07/2019 11:25"; }), EnTete},
        CasFilm{"grandMdat", Film([](auto& r) { r.grandMdat = true; }), EnTete},
        CasFilm{"sansFtyp", Film([](auto& r) { r.sansFtyp = true; }), EnTete},
        CasFilm{"troisGp", Film([](auto& r) { r.marque = "3gp5"; }), EnTete},
        CasFilm{"mp4", Film([](auto& r) { r.marque = "mp42"; }), EnTete}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasTexte {
    const char* nom;
    QByteArray texte;
    std::optional<DateFilm> attendue;
    friend void PrintTo(const CasTexte& cas, std::ostream* sortie) { *sortie << cas.nom; }
};

class TexteDeDate : public testing::TestWithParam<CasTexte> {};

TEST_P(TexteDeDate, GardeLHeureEcrite) {
    const std::optional<DateFilm> lue =
        bmff::DateDuTexte(GetParam().texte, OrigineDateFilm::JourUdta);
    const std::optional<DateFilm>& attendue = GetParam().attendue;
    ASSERT_EQ(lue.has_value(), attendue.has_value());
    if (attendue) {
        EXPECT_EQ(lue->jour, attendue->jour);
        EXPECT_EQ(lue->heure, attendue->heure);
        EXPECT_EQ(lue->utc, attendue->utc);
    }
}

const DateFilm Midi{QDate(2021, 4, 11), QTime(12, 0, 5), false, OrigineDateFilm::JourUdta};

// The valid texts share one result, 12:00:05, because the zone must be well formed but does not
// move the hour. A one-digit offset or letters such as CEST reject the whole text, not just the
// zone. The size 25 in zeroFinal counts 24 characters and the explicit zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cas, TexteDeDate,
    testing::Values(CasTexte{"decalage4", "2021-04-11T12:00:05+0200", Midi},
                    CasTexte{"decalageDeuxPoints", "2021-04-11T12:00:05-05:30", Midi},
                    CasTexte{"decalage2", "2021-04-11T12:00:05+02", Midi},
                    CasTexte{"fractions", "2021-04-11T12:00:05.678+0200", Midi},
                    CasTexte{"sansZone", "2021-04-11 12:00:05", Midi},
                    CasTexte{"zeroFinal", QByteArray("2021-04-11T12:00:05+0200\0", 25), Midi},
                    CasTexte{"zoneZ", "2021-04-11T12:00:05Z", Midi},
                    CasTexte{"zoneFausse", "2021-04-11T12:00:05+2", std::nullopt},
                    CasTexte{"zoneLettres", "2021-04-11T12:00:05 CEST", std::nullopt},
                    CasTexte{"dateInexistante", "2021-02-30T12:00:05+0200", std::nullopt},
                    CasTexte{"heureInexistante", "2021-04-11T25:00:05+0200", std::nullopt},
                    CasTexte{"annee", "2021", std::nullopt},
                    CasTexte{"jourSeul", "2021-04-11", std::nullopt},
                    CasTexte{"vide", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

// Zero stands for an unset time. The largest 64-bit count lies far beyond any usable date and must
// give nothing rather than wrap round to a plausible one.
TEST(SecondesDepuis1904, BornesDuTemps) {
    EXPECT_FALSE(bmff::DateDesSecondes1904(0));
    const std::optional<DateFilm> un = bmff::DateDesSecondes1904(1);
    ASSERT_TRUE(un);
    EXPECT_EQ(un->jour, QDate(1904, 1, 1));
    EXPECT_EQ(un->heure, QTime(0, 0, 1));
    EXPECT_TRUE(un->utc);
    EXPECT_FALSE(bmff::DateDesSecondes1904(~quint64(0)));
}

// The offset at which the tests below cut a film open. It rebuilds the ftyp of the fixture's
// default settings, so the brands here must stay equal to those.
qsizetype TailleFtyp() {
    return test::Ftyp("qt  ", {"isom"}).size();
}

// A file of several gigabytes whose bytes are made on demand: ftyp, an mdat of 64-bit size, then
// moov at the end. The reads it receives are counted.
class FilmGeant final : public SourceOctets {
public:
    // Cuts a small film after its mdat header and keeps both pieces; the payload between them
    // exists only as a size. The moov must be copied out before debut_ is truncated, which drops
    // those bytes.
    explicit FilmGeant(qint64 tailleMdat) {
        test::ReglagesFilm reglages;
        reglages.secondes1904 = Juillet2019;
        reglages.remplissage = 0;
        reglages.grandMdat = true;
        debut_ = test::Film(reglages);
        // The fixture's layout: ftyp, the mdat header (16 bytes), moov.
        const qsizetype finMdat = TailleFtyp() + 16;
        moov_ = debut_.mid(finMdat);
        debut_.truncate(finMdat);
        // In the large form of a box, the real size follows the 8 bytes of 32-bit size and type.
        // It counts the 16-byte header as well: 6442450960 for a payload of 6 GiB.
        debut_.replace(TailleFtyp() + 8, 8, test::Gros64(quint64(16 + tailleMdat)));
        taille_ = finMdat + tailleMdat + moov_.size();
    }
    qint64 taille() const override { return taille_; }
    // A read that passes the end is cut short, and one that starts there gives no bytes. Bytes are
    // made one by one, so the cost follows the number asked for, not the size of the film.
    QByteArray lit(qint64 position, qsizetype nombre) override {
        ++lectures;
        QByteArray octets;
        for (qint64 i = position; i < std::min<qint64>(taille_, position + nombre); ++i) {
            if (i < debut_.size())
                octets += debut_[qsizetype(i)];
            else if (i >= taille_ - moov_.size())
                octets += moov_[qsizetype(i - (taille_ - moov_.size()))];
            else
                octets += '\x33';
        }
        return octets;
    }
    int lectures = 0;

private:
    QByteArray debut_;
    QByteArray moov_;
    qint64 taille_ = 0;
};

// Two reads are enough only if the walk jumps over the mdat by its declared size. The shift is
// done on a qint64 because 6 << 30 does not fit an int.
TEST(ParcoursBoites, LeMoovAuBoutDeSixGigaOctetsEnDeuxLectures) {
    FilmGeant film(qint64(6) << 30);
    const bmff::MetadonneesBmff lues = bmff::LitMetadonneesBmff(film);
    ASSERT_TRUE(lues.dateFilm);
    EXPECT_EQ(lues.dateFilm->jour, QDate(2019, 7, 24));
    EXPECT_EQ(film.lectures, 2);
    EXPECT_LE(lues.octetsLus, 2 * bmff::BlocLecture);
}

// The film has a valid date of its own, so when the tests below find none, the bytes inserted
// after ftyp are the cause.
QByteArray AvecDate(const QByteArray& avant) {
    test::ReglagesFilm reglages;
    reglages.secondes1904 = Juillet2019;
    const QByteArray film = test::Film(reglages);
    return film.left(TailleFtyp()) + avant + film.mid(TailleFtyp());
}

TEST(ParcoursBoites, UneBoiteQuiDebordeArreteLeParcours) {
    // A box claiming more bytes than the file holds: what follows is not trusted.
    EXPECT_FALSE(DateDe(AvecDate(test::Gros32(0x7FFFFFFF) + "free")));
    // A size below its header, and a large size below 16.
    EXPECT_FALSE(DateDe(AvecDate(test::Gros32(4) + "free")));
    // A 32-bit size of 1 announces a 64-bit size after the type; here that is 8, less than the
    // header itself.
    EXPECT_FALSE(DateDe(AvecDate(test::Gros32(1) + "free" + test::Gros64(8))));
    // A size 0 runs to the end of the file: the moov after it is inside that box.
    EXPECT_FALSE(DateDe(AvecDate(test::Gros32(0) + "free")));
    // Well-formed boxes before moov are stepped over.
    EXPECT_TRUE(DateDe(AvecDate(test::Boite("free", QByteArray(5000, 'x')))));
}

TEST(ParcoursBoites, LeNombreDeBoitesEstBorne) {
    QByteArray libres;
    for (int i = 0; i < bmff::BoitesMax + 10; ++i)
        libres += test::Boite("free", {});
    EXPECT_FALSE(DateDe(AvecDate(libres)));
    // An empty box takes 8 bytes, so this keeps BoitesMax - 10 whole boxes and leaves a margon of
    // ten for the film's own.
    libres.truncate(8 * (bmff::BoitesMax - 10));
    EXPECT_TRUE(DateDe(AvecDate(libres)));
}

// Each length short of the full file must give either no date or the right day; the test does not
// fix the length from which the date appears.
TEST(ParcoursBoites, UnFichierCoupeNeDonneRien) {
    test::ReglagesFilm reglages;
    reglages.secondes1904 = Juillet2019;
    const QByteArray film = test::Film(reglages);
    for (qsizetype taille = 0; taille < film.size(); ++taille) {
        SourceOctetsMemoire source(film.left(taille));
        const bmff::MetadonneesBmff lues = bmff::LitMetadonneesBmff(source);
        // The mvhd creation time lies in the first bytes of moov: any cut past it still has it.
        if (lues.dateFilm) {
            EXPECT_EQ(lues.dateFilm->jour, QDate(2019, 7, 24)) << taille;
        }
    }
}

} // namespace
} // namespace kalvimbra
