// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The date-time picture language of the variable catalogue (field 4 of Parametres.dat).
//
// A picture is read from left to right. The codes are lower-case letters; every other character,
// upper-case letters included, is written as it is.
//
//   d, dd          day of the month, 1 to 31; dd with a leading zero
//   ddd, dddd      short and full name of the weekday
//   ddddd          the whole date in the locale's short form (fr_FR: 29/11/2003)
//   dddddd         the whole date in the locale's long form (fr_FR: samedi 29 novembre 2003)
//   w              day of the week, 1 (Sunday) to 7 (Saturday)
//   ww             week of the year, 1 to 54: week 1 holds 1 January, weeks begin on Sunday
//   m, mm          month, 1 to 12 (mm with a leading zero); minutes when the nearest code before
//                  them is h or hh, whatever literal text stands between ("hh:mm", "h\hmm")
//   mmm, mmmm      short and full name of the month (never minutes)
//   q              quarter, 1 to 4
//   y              day of the year, 1 to 366
//   yy, yyyy       year on two digits, and on at least four (zero-padded)
//   h, hh          hour, 0 to 23 (1 to 12 when the picture holds AM/PM); hh with a leading zero
//   n, nn          minutes;  s, ss  seconds (nn, ss with a leading zero)
//   ttttt          the whole time in the locale's long form without the time zone (fr: 07:55:00)
//   c              ddddd, a space, ttttt
//   AM/PM          twelve-hour clock; writes the marker with the letters' case as typed
//                  ("AM/PM" -> AM or PM, "am/pm" -> am or pm, "Am/Pm" -> Am or Pm)
//   /  :           the date and the time separator of the user's locale
//   \x             the character x as it is (a backslash at the very end writes nothing)
//   "text"         the text as it is (an unclosed quote runs to the end)
//
// Longer runs of a letter split into the longest codes from the left: "yyy" is yy then y,
// "ddddddd" is dddddd then d, "mmmmm" is mmmm then m; t's that do not make ttttt are literal.
// A/P and a/p are not codes (they are written as they are).
// The empty picture writes the general date, as c does.
// Names of days and months, and the separators, come from LocaleUtilisateur().
// A date-time whose date is not valid is written as the zero date, 30/12/1899 00:00:00; the
// fields of the date and the time are used as they are, so a local time that falls into a
// daylight-saving gap is still written as given.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>
#include <vector>

namespace kalvimbra {

// What the picture language takes from a locale, fetched once.
struct ReglagesRegionaux {
    explicit ReglagesRegionaux(const QLocale& locale);

    QLocale locale;
    QString separateurDate;
    QString separateurHeure;
    std::array<QString, 7> joursCourts; // index 0: Monday
    std::array<QString, 7> joursLongs;
    std::array<QString, 12> moisCourts; // index 0: January
    std::array<QString, 12> moisLongs;
    QString formatDateCourt; // QLocale formats for ddddd, dddddd and ttttt
    QString formatDateLong;
    QString formatHeure;
};

// A picture compiled once into a list of elements, so that writing a date costs little.
class ImageDateHeure {
public:
    ImageDateHeure(); // the empty picture
    explicit ImageDateHeure(const QString& motif);

    QString ecrit(const QDateTime& dateHeure, const ReglagesRegionaux& regional) const;

    enum class Code {
        Texte,
        Jour,
        Jour2,
        JourCourt,
        JourLong,
        DateCourte,
        DateLongue,
        JourSemaine,
        Semaine,
        Mois,
        Mois2,
        MoisCourt,
        MoisLong,
        Minute,
        Minute2,
        Trimestre,
        JourAnnee,
        Annee2,
        Annee4,
        Heure,
        Heure2,
        Seconde,
        Seconde2,
        HeureComplete,
        DateHeureComplete,
        AmPm,
        SeparateurDate,
        SeparateurHeure,
    };
    struct Element {
        Code code;
        QString texte; // the literal text, or the five characters of AM/PM as typed
    };

    const std::vector<Element>& elements() const { return elements_; }

private:
    std::vector<Element> elements_;
    bool douzeHeures_ = false;
};

} // namespace kalvimbra
