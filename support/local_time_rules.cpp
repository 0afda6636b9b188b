// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/local_time_rules.h"

#include <QFile>
#include <algorithm>

namespace kalvimbra {

namespace {

// Turns a UTC instant into a local offset from rules parsed once into plain values. DuSysteme
// picks the source from TZ; DuFichierZone reads a zone file's tables and hands the rule at its end
// to LitRegle, which also reads a rule written directly in TZ. decalage then searches the table,
// or passes the instant to DecalageDeLaRegle, which rebuilds the two changes of that year by
// calendar arithmetic. The text readers share a position moved past what was read, so they must be
// called in the order of the text. Lookups modify nothing in the object.
constexpr qint64 kSecondesParJour = 86400;
// Beyond this, in either direction, the instant is taken to be this far: QDateTime holds no date
// so far anyway, and the arithmetic below stays clear of overflow.
constexpr qint64 kSecondesExtremes = qint64(1) << 55;

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar (mois 1 to 12).
qint64 JoursDepuis1970(qint64 annee, int mois, int jour) {
    // Years are counted from March, which puts February 29 at the very end, where it shifts no
    // other month.
    annee -= mois <= 2;
    // Division truncates toward zero, so a negative year is lowered first to round down: year -1
    // gives (-1 - 399) / 400 = -1, not 0.
    const qint64 ere = (annee >= 0 ? annee : annee - 399) / 400;
    const qint64 anneeDeLEre = annee - ere * 400;
    // Days since March 1: January is shifted month 10, and (153 * 10 + 2) / 5 = 306 days precede
    // it.
    const qint64 jourDeLAnnee = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
    const qint64 jourDeLEre =
        anneeDeLEre * 365 + anneeDeLEre / 4 - anneeDeLEre / 100 + jourDeLAnnee;
    // 400 years hold 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For that
    // last date: 4 * 146097 + 135080 - 719468 = 0.
    return ere * 146097 + jourDeLEre - 719468;
}

// The UTC year of the instant.
qint64 AnneeDe(qint64 secondes) {
    // Rounds down before 1970 too: second -1 belongs to day -1, not to day 0.
    qint64 jours = secondes / kSecondesParJour - (secondes % kSecondesParJour < 0);
    jours += 719468;
    const qint64 ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const qint64 jourDeLEre = jours - ere * 146097;
    // The leap days are taken out before dividing by 365. Day 1460, the February 29 that closes
    // the first four years, gives 1459 / 365 = 3; uncorrected it would open year 4.
    const qint64 anneeDeLEre =
        (jourDeLEre - jourDeLEre / 1460 + jourDeLEre / 36524 - jourDeLEre / 146096) / 365;
    const qint64 jourDeLAnnee =
        jourDeLEre - (365 * anneeDeLEre + anneeDeLEre / 4 - anneeDeLEre / 100);
    const qint64 moisDecale = (5 * jourDeLAnnee + 2) / 153; // 0 for March
    // Shifted months 10 and 11 are January and February, which belong to the next civil year.
    return anneeDeLEre + ere * 400 + (moisDecale >= 10);
}

bool Bissextile(qint64 annee) {
    return annee % 4 == 0 && (annee % 100 != 0 || annee % 400 == 0);
}

// The instant of the change in the year, its time of day read in the offset in force before it.
qint64 InstantDuChangement(const ReglesHeureLocale::Changement& changement, qint64 annee,
                           int decalageAvant) {
    using Jour = ReglesHeureLocale::Changement::Jour;
    // The C library counts the days of the years up to 1970 from 1970-01-01 (so that, before
    // 1970, a rule's summer never comes north of the equator, and never ends south of it).
    const qint64 premierJanvier = annee > 1970 ? JoursDepuis1970(annee, 1, 1) : 0;
    qint64 jours = premierJanvier;
    switch (changement.type) {
    case Jour::Julien:
        // Day 60 is March 1 in every year, so a leap year needs one more day from there on.
        jours += changement.jour - 1 + (changement.jour >= 60 && Bissextile(annee));
        break;
    case Jour::JulienAvec29Fevrier:
        // Counted from zero with February 29 included: 59 is February 29 in 2024 but March 1 in
        // 2023.
        jours += changement.jour;
        break;
    case Jour::Mois: {
        // The weekday and the month's length need the real date, even for years whose January 1 is
        // taken as day 0.
        const qint64 premierDuMoisVrai = JoursDepuis1970(annee, changement.mois, 1);
        const qint64 joursDuMois =
            (changement.mois == 12 ? JoursDepuis1970(annee + 1, 1, 1)
                                   : JoursDepuis1970(annee, changement.mois + 1, 1)) -
            premierDuMoisVrai;
        const qint64 premierDuMois =
            premierJanvier + premierDuMoisVrai - JoursDepuis1970(annee, 1, 1);
        // 1970-01-01 was a Thursday (day 4, Sunday being 0).
        const int jourSemaine = int(((premierDuMoisVrai + 4) % 7 + 7) % 7);
        // First such weekday of the month, counted from 0. For M3.5.0 in 2024, March 1 is a Friday
        // (5): 0 - 5 + 7 = 2, March 3.
        int jour = changement.jour - jourSemaine;
        if (jour < 0)
            jour += 7;
        // Stops at the month's last such weekday, which makes week 5 mean "last": from 2, March
        // 2024 reaches 30 (March 31), while October 2024 goes from 5 to 26 (October 27).
        for (int semaine = 1; semaine < changement.semaine && jour + 7 < joursDuMois; ++semaine)
            jour += 7;
        jours = premierDuMois + jour;
        break;
    }
    }
    // Local clock time minus the offset east of UTC gives UTC: 02:00 with 3600 in force is 01:00
    // UTC. The seconds may be negative or exceed a day, which moves the date.
    return jours * kSecondesParJour - decalageAvant + changement.secondes;
}

// Each change is converted with the offset it ends: the standard one for the start of summer, the
// summer one for its end. The start belongs to summer and the end does not.
int DecalageDeLaRegle(const ReglesHeureLocale::Regle& regle, qint64 secondes) {
    if (!regle.ete)
        return regle.decalageStandard;
    const qint64 annee = AnneeDe(secondes);
    const qint64 versEte = InstantDuChangement(regle.versEte, annee, regle.decalageStandard);
    const qint64 versStandard = InstantDuChangement(regle.versStandard, annee, regle.decalageEte);
    // South of the equator the summer spans the new year.
    const bool ete = versEte > versStandard ? secondes < versStandard || secondes >= versEte
                                            : secondes >= versEte && secondes < versStandard;
    return ete ? regle.decalageEte : regle.decalageStandard;
}

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}
bool EstLettre(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads the texte's unsigned number at `position`; false when there is no digit there.
bool LitNombre(QByteArrayView texte, qsizetype& position, int& nombre, int maximum = 65535) {
    const qsizetype debut = position;
    long valeur = 0;
    while (position < texte.size() && EstChiffre(texte[position])) {
        // The cap keeps a long run of digits from overflowing while all of them are still
        // consumed.
        valeur = std::min<long>(valeur * 10 + (texte[position] - '0'), 1'000'000);
        ++position;
    }
    nombre = int(std::min<long>(valeur, maximum));
    return position > debut;
}

// hh[:mm[:ss]], as far as it goes; false when not even hh is there.
bool LitHeure(QByteArrayView texte, qsizetype& position, int& heures, int& minutes, int& secondes) {
    minutes = secondes = 0;
    if (!LitNombre(texte, position, heures))
        return false;
    for (int* partie : {&minutes, &secondes}) {
        // Reads ahead on a copy, so that a ':' without digits after it stays unread.
        qsizetype suite = position + 1;
        if (position >= texte.size() || texte[position] != ':' || !LitNombre(texte, suite, *partie))
            break;
        position = suite;
    }
    return true;
}

// Accepts at least three letters, or at least three letters, digits or signs between angle
// brackets, as in "<-03>3". The position moves only on success.
bool LitNomZone(QByteArrayView texte, qsizetype& position) {
    qsizetype fin = position;
    while (fin < texte.size() && EstLettre(texte[fin]))
        ++fin;
    if (fin - position >= 3) {
        position = fin;
        return true;
    }
    if (position >= texte.size() || texte[position] != '<')
        return false;
    fin = position + 1;
    while (fin < texte.size() && (EstLettre(texte[fin]) || EstChiffre(texte[fin]) ||
                                  texte[fin] == '+' || texte[fin] == '-'))
        ++fin;
    if (fin >= texte.size() || texte[fin] != '>' || fin - position - 1 < 3)
        return false;
    position = fin + 1;
    return true;
}

// The offset as TZ writes it (west of UTC positive), turned east; false when none is there.
bool LitDecalage(QByteArrayView texte, qsizetype& position, int& decalage) {
    // An unsigned number counts as west: "EST5" gives -18000, "CET-1" gives 3600.
    int signe = -1;
    if (position < texte.size() && (texte[position] == '+' || texte[position] == '-'))
        signe = texte[position++] == '-' ? 1 : -1;
    int heures = 0, minutes = 0, secondes = 0;
    if (!LitHeure(texte, position, heures, minutes, secondes))
        return false;
    decalage =
        signe * (std::min(secondes, 59) + std::min(minutes, 59) * 60 + std::min(heures, 24) * 3600);
    return true;
}

// Reads one change with its optional leading comma. On failure `c` may be partly filled, so the
// caller must not use it.
bool LitChangement(QByteArrayView texte, qsizetype& position, ReglesHeureLocale::Changement& c,
                   bool versEte) {
    using Jour = ReglesHeureLocale::Changement::Jour;
    if (position < texte.size() && texte[position] == ',')
        ++position;
    const char premier = position < texte.size() ? texte[position] : '\0';
    if (premier == 'J' || EstChiffre(premier)) {
        c.type = premier == 'J' ? Jour::Julien : Jour::JulienAvec29Fevrier;
        position += premier == 'J';
        if (!LitNombre(texte, position, c.jour) || c.jour > 365 ||
            (c.type == Jour::Julien && c.jour == 0))
            return false;
    } else if (premier == 'M') {
        c.type = Jour::Mois;
        ++position;
        // Consumes one character and tells whether it was the dot; false at the end of the text.
        const auto point = [&] { return position < texte.size() && texte[position++] == '.'; };
        if (!LitNombre(texte, position, c.mois) || !point() ||
            !LitNombre(texte, position, c.semaine) || !point() ||
            !LitNombre(texte, position, c.jour) || c.mois < 1 || c.mois > 12 || c.semaine < 1 ||
            c.semaine > 5 || c.jour > 6)
            return false;
    } else if (premier == '\0') {
        // No rule written: the United States' rules, as the C library takes them.
        c.type = Jour::Mois;
        c.mois = versEte ? 3 : 11;
        c.semaine = versEte ? 2 : 1;
        c.jour = 0;
    } else {
        return false;
    }
    // 02:00 local time unless a time follows.
    c.secondes = 7200;
    if (position >= texte.size() || texte[position] == ',')
        return true;
    if (texte[position] != '/' || ++position >= texte.size())
        return false;
    // The time may be negative: "/-1" gives -3600, 23:00 on the day before.
    const bool negatif = texte[position] == '-';
    position += negatif;
    int heures = 2, minutes = 0, secondes = 0;
    // A failed read has set the hours to 0, hence the return to 2.
    if (!LitHeure(texte, position, heures, minutes, secondes))
        heures = 2;
    c.secondes = (negatif ? -1 : 1) * (heures * 3600 + minutes * 60 + secondes);
    return true;
}

// Big-endian integers of the zone file.
qint64 Entier(const uchar* octets, int taille) {
    quint64 valeur = 0;
    for (int index = 0; index < taille; ++index)
        valeur = (valeur << 8) | octets[index];
    // Four-byte values pass through qint32 to keep their sign, which offsets west of UTC and times
    // before 1970 need.
    return taille == 4 ? qint64(qint32(quint32(valeur))) : qint64(valeur);
}

std::optional<ReglesHeureLocale> LitFichier(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Zone files are a few kilobytes; anything far larger is not one.
    return ReglesHeureLocale::DuFichierZone(fichier.read(1 << 20));
}

} // namespace

// "CET-1CEST,M3.5.0,M10.5.0/3" gives 3600 and 7200, with summer starting at 02:00 standard time
// and ending at 03:00 summer time, both 01:00 UTC. Text after the second change is ignored.
std::optional<ReglesHeureLocale::Regle> ReglesHeureLocale::LitRegle(QByteArrayView texte) {
    Regle regle;
    qsizetype position = 0;
    if (!LitNomZone(texte, position) || position >= texte.size() ||
        !(texte[position] == '+' || texte[position] == '-' || EstChiffre(texte[position])) ||
        !LitDecalage(texte, position, regle.decalageStandard))
        return std::nullopt;
    regle.decalageEte = regle.decalageStandard;
    if (position >= texte.size())
        return regle;
    if (!LitNomZone(texte, position))
        return regle; // what follows the standard zone is not read, as by the C library
    regle.ete = true;
    if (!LitDecalage(texte, position, regle.decalageEte))
        regle.decalageEte = regle.decalageStandard + 3600;
    // A rule the C library fails to read leaves its changes at the start of the year.
    Changement versEte, versStandard;
    versEte.secondes = versStandard.secondes = 0;
    if (LitChangement(texte, position, versEte, true)) {
        regle.versEte = versEte;
        if (!LitChangement(texte, position, versStandard, false))
            versStandard = {Changement::Jour::JulienAvec29Fevrier, 0, 0, 0, 0};
        regle.versStandard = versStandard;
    } else {
        // With both changes on January 1 at 00:00, "CET-1CEST" after 1970 places the start of
        // summer an hour later than its end, both before the UTC year begins: the whole year reads
        // as summer.
        regle.versEte = regle.versStandard = {Changement::Jour::JulienAvec29Fevrier, 0, 0, 0, 0};
    }
    return regle;
}

std::optional<ReglesHeureLocale> ReglesHeureLocale::DuFichierZone(const QByteArray& contenu) {
    const auto* octets = reinterpret_cast<const uchar*>(contenu.constData());
    const qsizetype taille = contenu.size();
    constexpr qsizetype kEntete = 44;
    struct Comptes {
        qint64 utc, standard, secondesIntercalaires, changements, types, caracteres;
    };
    const auto litEntete = [&](qsizetype debut, Comptes& comptes) {
        if (debut + kEntete > taille || contenu.mid(debut, 4) != "TZif")
            return false;
        const uchar* p = octets + debut + 20;
        comptes = {Entier(p, 4),      Entier(p + 4, 4),  Entier(p + 8, 4),
                   Entier(p + 12, 4), Entier(p + 16, 4), Entier(p + 20, 4)};
        // Type indices are single bytes, hence at most 256 types; at least one must exist to
        // supply the initial offset.
        return comptes.utc >= 0 && comptes.standard >= 0 && comptes.secondesIntercalaires >= 0 &&
               comptes.changements >= 0 && comptes.types >= 1 && comptes.types <= 256 &&
               comptes.caracteres >= 0 && comptes.changements < (1 << 20);
    };
    const auto tailleDonnees = [](const Comptes& c, int largeur) {
        // Each change takes a time and a one-byte index, each type six bytes, each leap second a
        // time and a four-byte correction. Two changes, two types and 8 characters make 30 bytes
        // at width 4, 38 at width 8.
        return c.changements * (largeur + 1) + c.types * 6 + c.caracteres +
               c.secondesIntercalaires * (largeur + 4) + c.standard + c.utc;
    };
    Comptes comptes;
    if (!litEntete(0, comptes))
        return std::nullopt;
    qsizetype debut = kEntete;
    int largeur = 4;
    if (octets[4] != '\0') {
        // Version 2 and later: the same data again with 64-bit times, then the rule.
        debut += tailleDonnees(comptes, 4);
        // The second header's counts replace the first's, which served only to skip the 32-bit
        // data.
        if (!litEntete(debut, comptes))
            return std::nullopt;
        debut += kEntete;
        largeur = 8;
    }
    const qsizetype fin = debut + tailleDonnees(comptes, largeur);
    // Checked before the tables are read, since the pointers below have no bounds of their own.
    if (fin > taille)
        return std::nullopt;
    const uchar* instants = octets + debut;
    const uchar* indices = instants + comptes.changements * largeur;
    const uchar* types = indices + comptes.changements;
    std::vector<int> decalagesTypes;
    std::vector<bool> eteTypes;
    for (qint64 type = 0; type < comptes.types; ++type) {
        decalagesTypes.push_back(int(Entier(types + type * 6, 4)));
        eteTypes.push_back(types[type * 6 + 4] != 0);
    }
    ReglesHeureLocale regles;
    regles.fichier_ = true;
    for (qint64 index = 0; index < comptes.changements; ++index) {
        // One index outside the types rejects the whole file.
        if (indices[index] >= comptes.types)
            return std::nullopt;
        regles.debuts_.push_back(Entier(instants + index * largeur, largeur));
        regles.decalages_.push_back(decalagesTypes[indices[index]]);
    }
    // Before the first change: the first standard-time type, else the first.
    const auto standard = std::find(eteTypes.begin(), eteTypes.end(), false);
    regles.decalageInitial_ =
        decalagesTypes[standard == eteTypes.end() ? 0 : std::size_t(standard - eteTypes.begin())];
    if (largeur == 8 && fin < taille && contenu[fin] == '\n') {
        const qsizetype finRegle = contenu.indexOf('\n', fin + 1);
        // Also false when the closing newline is absent (-1). Without a readable rule, the last
        // offset stays in force.
        if (finRegle > fin + 1)
            regles.regle_ = LitRegle(QByteArrayView(contenu).sliced(fin + 1, finRegle - fin - 1));
    }
    return regles;
}

ReglesHeureLocale ReglesHeureLocale::DuSysteme() {
    constexpr auto kParDefaut = "/etc/localtime";
    // Unset and empty differ: unset reads the default file, empty means UTC.
    if (!qEnvironmentVariableIsSet("TZ"))
        return LitFichier(QString::fromLatin1(kParDefaut)).value_or(ReglesHeureLocale());
    QByteArray tz = qgetenv("TZ");
    if (tz.isEmpty())
        return {};
    if (tz.startsWith(':'))
        tz.remove(0, 1);
    if (tz.isEmpty())
        tz = kParDefaut;
    QString chemin = QString::fromLocal8Bit(tz);
    if (!tz.startsWith('/')) {
        QString dossier = qEnvironmentVariable("TZDIR");
        if (dossier.isEmpty())
            dossier = QStringLiteral("/usr/share/zoneinfo");
        chemin = dossier + u'/' + chemin;
    }
    // A file is tried before a rule, so a value such as "EST5EDT" uses the zone file of that name
    // if it can be read.
    if (std::optional<ReglesHeureLocale> regles = LitFichier(chemin))
        return *std::move(regles);
    ReglesHeureLocale regles;
    if (tz != kParDefaut)
        regles.regle_ = LitRegle(tz);
    return regles;
}

int ReglesHeureLocale::decalage(qint64 secondes) const {
    secondes = std::clamp(secondes, -kSecondesExtremes, kSecondesExtremes);
    if (!fichier_)
        return regle_ ? DecalageDeLaRegle(*regle_, secondes) : 0;
    // Without any change, the initial offset holds at every instant, even if the file gave a rule.
    if (debuts_.empty() || secondes < debuts_.front())
        return decalageInitial_;
    if (secondes >= debuts_.back() && regle_)
        return DecalageDeLaRegle(*regle_, secondes);
    // Finds the first start after the instant; the one before it is in force. With starts 100 and
    // 200, 150 gives index 0 and 200 gives index 1. The test against the first start keeps the
    // index from reaching -1.
    const auto apres = std::upper_bound(debuts_.begin(), debuts_.end(), secondes);
    return decalages_[std::size_t(apres - debuts_.begin() - 1)];
}

QDateTime ReglesHeureLocale::enHeureLocale(qint64 secondes) const {
    // The result carries a fixed offset, not a zone: adding days to it does not follow a later
    // change.
    return QDateTime::fromSecsSinceEpoch(secondes, Qt::OffsetFromUTC, decalage(secondes));
}

} // namespace kalvimbra
