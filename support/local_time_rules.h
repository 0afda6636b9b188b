// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Local time from the time zone's rules read once: the conversion of a file time to the local
// date-time without the C library's zone functions (which take a process-wide lock, and look at
// /etc/localtime again at each call when TZ is not set), so that any number of threads convert at
// once. The rules are those the C library itself uses: the TZ variable, else /etc/localtime; a
// zone file (TZif) with its transitions and the rule that follows them, or a rule written in TZ
// ("CET-1CEST,M3.5.0,M10.5.0/3").

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kalvimbra {

class ReglesHeureLocale {
public:
    // A change of offset in a rule: the day ("Jn", "n" or "Mm.w.d") and the local time of day.
    struct Changement {
        enum class Jour { Julien, JulienAvec29Fevrier, Mois } type = Jour::JulienAvec29Fevrier;
        int jour = 0;    // Jn: 1 to 365, February 29 never counted; n: 0 to 365; Mm.w.d: d
        int mois = 0;    // Mm.w.d: m
        int semaine = 0; // Mm.w.d: w, 5 for the last
        int secondes = 7200;
    };
    // A rule written the POSIX way: the standard offset and, with daylight-saving time, its
    // offset and the changes to it and back.
    struct Regle {
        int decalageStandard = 0; // seconds east of UTC
        int decalageEte = 0;
        bool ete = false;
        Changement versEte;
        Changement versStandard;
    };

    // UTC.
    ReglesHeureLocale() = default;

    // The zone of this process, read now as the C library reads it: TZ (an empty one is UTC,
    // a leading ':' is skipped; a zone file under TZDIR or /usr/share/zoneinfo, an absolute path,
    // or a rule), else /etc/localtime; UTC when nothing can be read. The object is then usable
    // from any thread.
    static ReglesHeureLocale DuSysteme();
    // The rules of a TZif zone file's contents; nothing when they are not one.
    static std::optional<ReglesHeureLocale> DuFichierZone(const QByteArray& contenu);
    // The rules written in a TZ value; nothing when it is not one.
    static std::optional<Regle> LitRegle(QByteArrayView texte);

    // Seconds east of UTC at the instant.
    int decalage(qint64 secondes) const;
    // The local date-time of the instant, to the second: the fields the zone's clock shows then,
    // with its offset (the same fields and instant as the C library's localtime).
    QDateTime enHeureLocale(qint64 secondes) const;

private:
    // From a zone file: UTC seconds at which each offset starts, increasing; before the first,
    // `decalageInitial_`; from the last on, `regle_` when the file gives one.
    std::vector<qint64> debuts_;
    std::vector<int> decalages_;
    int decalageInitial_ = 0;
    bool fichier_ = false;
    std::optional<Regle> regle_;
};

} // namespace kalvimbra
