// SPDX-License-Identifier: GPL-3.0-or-later
// The date-time picture language: every code, the minutes rule, literals, and the locale's names
// and separators under fr_FR, en_US and de_DE.

#include "common/engine_fixtures.h"
#include "engine/date_picture.h"
#include "kept/date_formatting.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

using test::LocaleImposee;

// Saturday 29 November 2003, 07:55:03 and Friday 5 March 2004 (a leap year), 14:07:09.
const QDateTime kSamedi(QDate(2003, 11, 29), QTime(7, 55, 3));
// Day 5, month 3, minute 7 and second 9 are single digits that differ from one another, so a
// missing zero or a wrong field shows in the text. Hour 14 tells the 24-hour form from the 12-hour
// one, where it becomes 2.
const QDateTime kVendredi(QDate(2004, 3, 5), QTime(14, 7, 9));

// One row of the French table: writing dateHeure with motif must give attendu, compared as a whole
// text.
struct CasImage {
    // Becomes the end of the test's name, so it must be unique in its table and hold only ASCII
    // letters, digits or underscores; googletest refuses others.
    const char* nom;
    QString motif;
    QDateTime dateHeure;
    QString attendu;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasImage. Without it a failure would print the raw bytes of the row.
void PrintTo(const CasImage& cas, std::ostream* flux) {
    *flux << cas.nom;
}

std::string NomDuCas(const testing::TestParamInfo<CasImage>& info) {
    return info.param.nom;
}

class ImageFrancaise : public testing::TestWithParam<CasImage> {};

// FormateDateHeure is given no locale, so the French one is imposed first, by an object that lives
// until the end of the body. Without it the expected names and separators would depend on the
// machine's settings.
TEST_P(ImageFrancaise, EcritLaDate) {
    LocaleImposee locale(test::LocaleFrancaise());
    const CasImage& cas = GetParam();
    EXPECT_EQ(FormateDateHeure(cas.dateHeure, cas.motif), cas.attendu) << qPrintable(cas.motif);
}

// Long runs are cut from the left: seven d are dddddd then d, hence "2004" followed by "5", and
// yyy is yy then y, "04" then "65" (31 + 29 + 5). After an hour code, m and mm mean minutes even
// across literal text, but another code between them, as in "hh dd mm", brings back the month, and
// mmmm is always its name. Weeks start on Sunday and week 1 holds 1 January: in 2000 that day is a
// Saturday alone in its week, week 2 starts on the 2nd, and Sunday 31 December, day 366, opens
// week 54.
INSTANTIATE_TEST_SUITE_P(
    Codes, ImageFrancaise,
    testing::Values(
        CasImage{"JourSansZero", "d", kVendredi, "5"},
        CasImage{"JourDeuxChiffres", "dd", kVendredi, "05"},
        CasImage{"JourCourt", "ddd", kSamedi, "sam."},
        CasImage{"JourLong", "dddd", kSamedi, "samedi"},
        CasImage{"DateCourteDuPays", "ddddd", kSamedi, "29/11/2003"},
        CasImage{"DateLongueDuPays", "dddddd", kSamedi, "samedi 29 novembre 2003"},
        CasImage{"SeptDUneSuiteSontDateLongueEtJour", "ddddddd", kVendredi,
                 "vendredi 5 mars 20045"},
        CasImage{"SamediSeptiemeJour", "w", kSamedi, "7"},
        CasImage{"DimanchePremierJour", "w", QDateTime(QDate(2003, 11, 30), QTime(0, 0)), "1"},
        CasImage{"Semaine", "ww", kSamedi, "48"},
        CasImage{"PremierJanvierSemaineUn", "ww", QDateTime(QDate(2003, 1, 1), QTime(0, 0)), "1"},
        CasImage{"SamediFinDeSemaineUn", "ww", QDateTime(QDate(2003, 1, 4), QTime(0, 0)), "1"},
        CasImage{"DimancheOuvreSemaineDeux", "ww", QDateTime(QDate(2003, 1, 5), QTime(0, 0)), "2"},
        CasImage{"CinquanteQuatriemeSemaine", "ww", QDateTime(QDate(2000, 12, 31), QTime(0, 0)),
                 "54"},
        CasImage{"MoisSansZero", "m", kVendredi, "3"},
        CasImage{"MoisDeuxChiffres", "mm", kVendredi, "03"},
        CasImage{"MoisCourt", "mmm", QDateTime(QDate(2003, 2, 1), QTime(0, 0)), "févr."},
        CasImage{"MoisLong", "mmmm", kSamedi, "novembre"},
        CasImage{"MinutesApresHeure", "h:m", kVendredi, "14:7"},
        CasImage{"MinutesDeuxChiffresApresHeure", "hh:mm", kVendredi, "14:07"},
        CasImage{"MinutesApresHeureEtLettreEchappee", "hh\\hmm", kVendredi, "14h07"},
        CasImage{"MinutesApresHeureEtTexteEntreGuillemets", "hh\"h\"mm", kVendredi, "14h07"},
        CasImage{"MoisAvantHeure", "mm hh", kVendredi, "03 14"},
        CasImage{"MoisApresUnAutreCode", "hh dd mm", kVendredi, "14 05 03"},
        CasImage{"NomDuMoisApresHeure", "hh mmmm", kVendredi, "14 mars"},
        CasImage{"Trimestre", "q", kSamedi, "4"}, CasImage{"PremierTrimestre", "q", kVendredi, "1"},
        CasImage{"JourDeLAnneeBissextile", "y", kVendredi, "65"},
        CasImage{"AnneeDeuxChiffres", "yy", kVendredi, "04"},
        CasImage{"AnneeQuatreChiffres", "yyyy", kVendredi, "2004"},
        CasImage{"AnneeAvantMilleSurQuatreChiffres", "yyyy",
                 QDateTime(QDate(999, 6, 1), QTime(0, 0)), "0999"},
        CasImage{"TroisYSontAnneeEtJourDeLAnnee", "yyy", kVendredi, "0465"},
        CasImage{"HeureSansZero", "h", kSamedi, "7"},
        CasImage{"HeureDeuxChiffres", "hh", kSamedi, "07"},
        CasImage{"MinutesN", "n", kVendredi, "7"}, CasImage{"MinutesNN", "nn", kVendredi, "07"},
        CasImage{"SecondesS", "s", kVendredi, "9"}, CasImage{"SecondesSS", "ss", kVendredi, "09"},
        CasImage{"HeureComplete", "ttttt", kSamedi, "07:55:03"},
        CasImage{"MoinsDeCinqTSontDuTexte", "tt", kSamedi, "tt"},
        CasImage{"DateEtHeureCompletes", "c", kSamedi, "29/11/2003 07:55:03"},
        CasImage{"MotifVideDonneLaDateGenerale", "", kSamedi, "29/11/2003 07:55:03"},
        CasImage{"DouzeHeuresApresMidi", "hh:nn AM/PM", kVendredi, "02:07 PM"},
        CasImage{"DouzeHeuresMatinEnMinuscules", "h am/pm", kSamedi, "7 am"},
        CasImage{"MinuitEstDouzeAM", "h AM/PM", QDateTime(QDate(2003, 1, 1), QTime(0, 30)),
                 "12 AM"},
        CasImage{"MidiEstDouzePM", "h AM/PM", QDateTime(QDate(2003, 1, 1), QTime(12, 0)), "12 PM"},
        CasImage{"MarqueurDansLaCasseTapeeMatin", "Am/pM", kSamedi, "Am"},
        CasImage{"MarqueurDansLaCasseTapeeSoir", "Am/pM", kVendredi, "pM"},
        CasImage{"SansMarqueurVingtQuatreHeures", "hh", kVendredi, "14"},
        CasImage{"APNEstPasUnCode", "A/P", kVendredi, "A/P"},
        CasImage{"SeparateursDuPays", "dd/mm/yyyy hh:nn", kSamedi, "29/11/2003 07:55"},
        CasImage{"BarreOblique", "\\d\\m\\y", kSamedi, "dmy"},
        CasImage{"BarreObliqueFinaleSansEffet", "dd\\", kSamedi, "29"},
        CasImage{"TexteEntreGuillemets", "\"dd mm\" yyyy", kSamedi, "dd mm 2003"},
        CasImage{"GuillemetNonFermeVaJusquAuBout", "yyyy \"le dd", kSamedi, "2003 le dd"},
        CasImage{"MajusculesSontDuTexte", "DD-MM-YYYY", kSamedi, "DD-MM-YYYY"},
        CasImage{"AutresCaracteresTelsQuels", "x_é|yyyy", kSamedi, "x_é|2003"},
        CasImage{"DateInvalideDevientDateZero", "yyyy-mm-dd hh:nn", QDateTime(),
                 "1899-12-30 00:00"},
        CasImage{"HeureDuSautDeLEteGardee", "yyyy-mm-dd hh-nn",
                 QDateTime(QDate(2003, 3, 30), QTime(2, 30)), "2003-03-30 02-30"}),
    NomDuCas);

// A row that brings its own locale. It has no date because the test writes kSamedi for all rows,
// so differences between countries come from the locale alone.
struct CasLocale {
    const char* nom;
    QLocale locale;
    QString motif;
    QString attendu;
};

void PrintTo(const CasLocale& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class ImageSelonLaLocale : public testing::TestWithParam<CasLocale> {};

TEST_P(ImageSelonLaLocale, EcritLesNomsEtSeparateursDuPays) {
    LocaleImposee locale(GetParam().locale);
    EXPECT_EQ(FormateDateHeure(kSamedi, GetParam().motif), GetParam().attendu);
}

// Its date separator is a dot, which makes it visible that the slash of a picture is replaced and
// not copied.
const QLocale kAllemand(QLocale::German, QLocale::Germany);

// A slash in the picture stands for the locale's date separator but leaves the order of the fields
// alone: dd/mm/yyyy gives 29/11/2003 in American English and 29.11.2003 in German. Only ddddd and
// dddddd take the country's own order, hence 11/29/03 with a two-digit year. The dot typed in "d.
// mmmm" is plain text.
INSTANTIATE_TEST_SUITE_P(
    Pays, ImageSelonLaLocale,
    testing::Values(
        CasLocale{"FrancaisNoms", test::LocaleFrancaise(), "dddd d mmmm yyyy, ddd mmm",
                  "samedi 29 novembre 2003, sam. nov."},
        CasLocale{"AmericainNoms", test::LocaleAmericaine(), "dddd d mmmm yyyy, ddd mmm",
                  "Saturday 29 November 2003, Sat Nov"},
        CasLocale{"AmericainDateCourte", test::LocaleAmericaine(), "ddddd", "11/29/03"},
        CasLocale{"AmericainDateLongue", test::LocaleAmericaine(), "dddddd",
                  "Saturday, November 29, 2003"},
        CasLocale{"AmericainHeureComplete", test::LocaleAmericaine(), "ttttt", "7:55:03 AM"},
        CasLocale{"AmericainSeparateurs", test::LocaleAmericaine(), "dd/mm/yyyy hh:nn",
                  "29/11/2003 07:55"},
        CasLocale{"AllemandSeparateurDeDate", kAllemand, "dd/mm/yyyy hh:nn", "29.11.2003 07:55"},
        CasLocale{"AllemandNomDuMois", kAllemand, "d. mmmm", "29. November"}),
    [](const testing::TestParamInfo<CasLocale>& info) { return std::string(info.param.nom); });

// Date and picture are the same in both blocks, so month names kept from the first call would make
// the second give "novembre". The inner braces end the first imposed locale before the second
// begins.
TEST(ImageDateHeure, LaLocaleEstRelueQuandElleChange) {
    {
        LocaleImposee locale(test::LocaleFrancaise());
        EXPECT_EQ(FormateDateHeure(kSamedi, QStringLiteral("mmmm")), QStringLiteral("novembre"));
    }
    {
        LocaleImposee locale(test::LocaleAmericaine());
        EXPECT_EQ(FormateDateHeure(kSamedi, QStringLiteral("mmmm")), QStringLiteral("November"));
    }
}

TEST(ImageDateHeure, LesTextesVoisinsFormentUnSeulElement) {
    // Three ways of writing text follow one another here: quoted "-le-", an escaped x and a bare
    // underscore. They must join into one element between yyyy and dd, which makes three elements
    // in all.
    const ImageDateHeure image(QStringLiteral("yyyy\"-le-\"\\x_dd"));
    // This stops the test on a wrong count, since the next line reads the element at index 1.
    ASSERT_EQ(image.elements().size(), 3u);
    EXPECT_EQ(image.elements()[1].texte, QStringLiteral("-le-x_"));
}

} // namespace
} // namespace kalvimbra

// The pictures write the fields of a date-time and nothing else: a local date-time and a UTC one
// with the same fields give the same text, daylight-saving gap and overlap included. NouveauNom
// relies on it to hold shot dates in UTC.

namespace kalvimbra {
namespace {

// Date and time stay apart because the test builds two date-times from them, one local and one
// UTC.
struct CasChamps {
    const char* nom;
    QDate date;
    QTime heure;
};

class ChampsSeuls : public testing::TestWithParam<CasChamps> {};

// The two texts are compared only with each other, so this shows that the time zone has no effect,
// not that the text is right; the tables above check that.
TEST_P(ChampsSeuls, LocalAndUtcWriteTheSame) {
    const QString motif =
        QStringLiteral("d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy yyyy "
                       "h hh n nn s ss ttttt c hh:mm AM/PM");
    const ImageDateHeure image(motif);
    // The regional settings go straight to ecrit, so no locale needs to be imposed here.
    const ReglagesRegionaux regional(test::LocaleFrancaise());
    const QDateTime locale(GetParam().date, GetParam().heure);
    const QDateTime utc(GetParam().date, GetParam().heure, Qt::UTC);
    EXPECT_EQ(image.ecrit(locale, regional), image.ecrit(utc, regional));
    // A picture built without a pattern must keep the same rule.
    EXPECT_EQ(ImageDateHeure().ecrit(locale, regional), ImageDateHeure().ecrit(utc, regional));
}

// The two daylight-saving rows use the changes of central Europe: 02:30 does not exist on 28 March
// 2021 and comes twice on 31 October. On a machine whose zone does not change at those hours they
// are ordinary times and test nothing more than the others.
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
