// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/date_picture.h"

#include "support/files.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace kalvimbra {

namespace {

using Code = ImageDateHeure::Code;

// The first character of a QLocale format that is neither a letter nor a quote: the separator
// that the locale puts between the fields.
QString SeparateurDuFormat(const QString& format, const QString& parDefaut) {
    for (const QChar caractere : format) {
        // Spaces are passed over too, so "d. M. yyyy" gives "."; a format of letters and spaces
        // alone gives the default.
        if (!caractere.isLetter() && caractere != u'\'' && !caractere.isSpace())
            return QString(caractere);
    }
    return parDefaut;
}

// The locale's long time format without its time-zone field ("HH:mm:ss t" -> "HH:mm:ss").
QString FormatHeureSansFuseau(const QString& format) {
    QString resultat;
    bool entreApostrophes = false;
    for (const QChar caractere : format) {
        if (caractere == u'\'')
            entreApostrophes = !entreApostrophes;
        // A "t" between quotes is literal text of the locale and stays. The space left where the
        // zone stood at the end goes with the final trim.
        if (!entreApostrophes && caractere == u't')
            continue;
        resultat += caractere;
    }
    return resultat.trimmed();
}

// Appends QString::number(valeur), zero-padded on the left to `largeur`, without a temporary
// text: the digits of a non-negative number are written in place.
void AjouteNombre(QString& texte, int valeur, int largeur = 0) {
    // The digit loop below needs a non-negative value, since the remainder of a negative one is
    // negative in C++.
    if (valeur < 0) {
        QString nombre = QString::number(valeur);
        if (nombre.size() < largeur)
            nombre.prepend(QString(largeur - nombre.size(), u'0'));
        texte += nombre;
        return;
    }
    // Filled from the right: 7 with width 2 puts "7" at index 15, then "0" at 14, and two
    // characters are appended. Sixteen places hold any 32-bit int, and the padding stops at the
    // start of the buffer whatever the width asked.
    char16_t chiffres[16];
    int debut = 16;
    // The test comes after the body so that zero still writes one digit.
    do {
        chiffres[--debut] = char16_t(u'0' + valeur % 10);
        valeur /= 10;
    } while (valeur > 0);
    while (16 - debut < largeur && debut > 0)
        chiffres[--debut] = u'0';
    texte.append(reinterpret_cast<const QChar*>(chiffres + debut), 16 - debut);
}

void AjouteNombreDeux(QString& texte, int valeur) {
    AjouteNombre(texte, valeur, 2);
}

// Week 1 holds 1 January; weeks begin on Sunday.
int SemaineDeLAnnee(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0. In 2024, 1 January is a
    // Monday, so the shift is 1: Saturday 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday 7
    // January gives (6 + 1) / 7 + 1 = 2.
    const int decalageJanvier = QDate(date.year(), 1, 1).dayOfWeek() % 7; // Sunday 0
    return (date.dayOfYear() - 1 + decalageJanvier) / 7 + 1;
}

// Reads a pattern once, from left to right, into a list of elements. It keeps a reference to the
// pattern, which must outlive it, and compile() moves the elements out, so an instance serves for
// one call.
class Compilateur {
public:
    explicit Compilateur(const QString& motif) : motif_(motif) {}

    std::vector<ImageDateHeure::Element> compile(bool& douzeHeures) {
        while (index_ < motif_.size())
            litSuivant();
        // Known only once the whole pattern is read: in "h AM/PM" the marker comes after the hour
        // it changes. It is therefore a setting of the picture, applied when writing, and not part
        // of the hour's element.
        douzeHeures = douzeHeures_;
        return std::move(elements_);
    }

private:
    void litSuivant() {
        const QChar caractere = motif_[index_];
        if (caractere == u'"') {
            const qsizetype fin = motif_.indexOf(u'"', index_ + 1);
            // A quote that is never closed takes the rest of the pattern as text. The index may
            // then pass the end by one, which the loop in compile() allows.
            const qsizetype finTexte = fin < 0 ? motif_.size() : fin;
            ajouteTexte(motif_.mid(index_ + 1, finTexte - index_ - 1));
            index_ = finTexte + 1;
        } else if (caractere == u'\\') {
            // The character after a backslash is copied as it is, even a code letter. A backslash
            // at the very end writes nothing.
            if (index_ + 1 < motif_.size())
                ajouteTexte(QString(motif_[index_ + 1]));
            index_ += 2;
        } else if (motif_.mid(index_, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            elements_.push_back({Code::AmPm, motif_.mid(index_, 5)});
            douzeHeures_ = true;
            index_ += 5;
        } else if (caractere == u'/') {
            // Separators do not go through ajouteCode, so the memory of a preceding hour survives
            // them: in "hh:mm" the "mm" is still read as minutes.
            elements_.push_back({Code::SeparateurDate, {}});
            ++index_;
        } else if (caractere == u':') {
            elements_.push_back({Code::SeparateurHeure, {}});
            ++index_;
        } else if (!litCodes(caractere)) {
            ajouteTexte(QString(caractere));
            ++index_;
        }
    }

    // A run of one code letter, split into the longest codes from the left. False when the
    // character is no code letter.
    bool litCodes(QChar lettre) {
        static constexpr char16_t kLettres[] = u"dwmqyhnsct";
        // The comparison is case-sensitive: an upper-case letter is no code here, and the caller
        // copies it as text.
        if (!QStringView(kLettres).contains(lettre))
            return false;
        qsizetype longueur = 0;
        while (index_ + longueur < motif_.size() && motif_[index_ + longueur] == lettre)
            ++longueur;
        index_ += longueur;
        // litUnCode takes at least one letter and at most those left, so the loop ends exactly at
        // zero. Seven "d" give the long date, then the day number.
        while (longueur > 0)
            longueur -= litUnCode(lettre.unicode(), longueur);
        return true;
    }

    // Emits the longest code that `reste` letters allow; returns how many it took.
    qsizetype litUnCode(char16_t lettre, qsizetype reste) {
        switch (lettre) {
        case u'd': {
            static constexpr Code kJours[] = {Code::Jour,     Code::Jour2,      Code::JourCourt,
                                              Code::JourLong, Code::DateCourte, Code::DateLongue};
            const qsizetype pris = std::min<qsizetype>(reste, 6);
            ajouteCode(kJours[pris - 1]);
            return pris;
        }
        case u'w':
            return reste >= 2 ? (ajouteCode(Code::Semaine), 2) : (ajouteCode(Code::JourSemaine), 1);
        case u'm': {
            const qsizetype pris = std::min<qsizetype>(reste, 4);
            // One or two "m" mean minutes only when the last code was an hour; three or four are a
            // month name in any place. In "yyyy-mm-dd hh:mm" the first "mm" is the month and the
            // second the minutes.
            if (pris <= 2 && apresHeure_)
                ajouteCode(pris == 2 ? Code::Minute2 : Code::Minute);
            else
                ajouteCode(
                    std::array{Code::Mois, Code::Mois2, Code::MoisCourt, Code::MoisLong}[pris - 1]);
            return pris;
        }
        case u'q':
            ajouteCode(Code::Trimestre);
            return 1;
        case u'y':
            if (reste >= 4)
                return ajouteCode(Code::Annee4), 4;
            // Three "y" take this branch first, then the next call writes the day of the year for
            // the one left.
            if (reste >= 2)
                return ajouteCode(Code::Annee2), 2;
            return ajouteCode(Code::JourAnnee), 1;
        case u'h':
            return reste >= 2 ? (ajouteCode(Code::Heure2), 2) : (ajouteCode(Code::Heure), 1);
        case u'n':
            return reste >= 2 ? (ajouteCode(Code::Minute2), 2) : (ajouteCode(Code::Minute), 1);
        case u's':
            return reste >= 2 ? (ajouteCode(Code::Seconde2), 2) : (ajouteCode(Code::Seconde), 1);
        case u'c':
            ajouteCode(Code::DateHeureComplete);
            return 1;
        default: // t
            if (reste >= 5)
                return ajouteCode(Code::HeureComplete), 5;
            // Fewer than five "t" are no code and stay as text, all taken at once.
            ajouteTexte(QString(reste, u't'));
            return reste;
        }
    }

    void ajouteCode(Code code) {
        elements_.push_back({code, {}});
        // Any other code clears the flag, so in "hh:nn mm" the "mm" is a month. Text and
        // separators leave it as it was.
        apresHeure_ = code == Code::Heure || code == Code::Heure2;
    }

    void ajouteTexte(const QString& texte) {
        if (texte.isEmpty())
            return;
        // Joined to the text just before it, so that a run of ordinary characters, read one at a
        // time, makes a single element.
        if (!elements_.empty() && elements_.back().code == Code::Texte)
            elements_.back().texte += texte;
        else
            elements_.push_back({Code::Texte, texte});
    }

    const QString& motif_;
    qsizetype index_ = 0;
    bool apresHeure_ = false;
    bool douzeHeures_ = false;
    std::vector<ImageDateHeure::Element> elements_;
};

} // namespace

// Asks the locale for its names and formats once, so that writing many dates only reads tables.
// Days and months count from 1 in Qt, Monday being day 1, and are stored from index 0.
ReglagesRegionaux::ReglagesRegionaux(const QLocale& locale_) : locale(locale_) {
    separateurDate =
        SeparateurDuFormat(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    separateurHeure =
        SeparateurDuFormat(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    for (int jour = 1; jour <= 7; ++jour) {
        joursCourts[jour - 1] = locale.dayName(jour, QLocale::ShortFormat);
        joursLongs[jour - 1] = locale.dayName(jour, QLocale::LongFormat);
    }
    for (int mois = 1; mois <= 12; ++mois) {
        moisCourts[mois - 1] = locale.monthName(mois, QLocale::ShortFormat);
        moisLongs[mois - 1] = locale.monthName(mois, QLocale::LongFormat);
    }
    formatDateCourt = locale.dateFormat(QLocale::ShortFormat);
    formatDateLong = locale.dateFormat(QLocale::LongFormat);
    // The format is applied to a QTime alone, which carries no time zone to write.
    formatHeure = FormatHeureSansFuseau(locale.timeFormat(QLocale::LongFormat));
}

// The default picture is that of an empty pattern: the short date, a space and the full time.
ImageDateHeure::ImageDateHeure() : elements_{{Code::DateHeureComplete, {}}} {}

ImageDateHeure::ImageDateHeure(const QString& motif) {
    if (motif.isEmpty())
        elements_.push_back({Code::DateHeureComplete, {}});
    else
        elements_ = Compilateur(motif).compile(douzeHeures_);
}

QString ImageDateHeure::ecrit(const QDateTime& dateHeure, const ReglagesRegionaux& regional) const {
    QDate date = dateHeure.date();
    QTime heure = dateHeure.time();
    // Without a valid date the time is dropped as well, and midnight of the substitute day is
    // written. The replacement also protects the tables below: an invalid QDate has weekday and
    // month 0, which would read index -1.
    if (!date.isValid()) {
        date = JourZero();
        heure = QTime(0, 0);
    }
    if (!heure.isValid())
        heure = QTime(0, 0);
    // On the twelve-hour clock, hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 = 12, and
    // hour 13 gives 24 % 12 + 1 = 1.
    const int heureAffichee = douzeHeures_ ? (heure.hour() + 11) % 12 + 1 : heure.hour();
    // Formatting through the locale is left in functions so that only pictures with such a code
    // pay for it.
    const auto dateCourte = [&] {
        return regional.locale.toString(date, regional.formatDateCourt);
    };
    const auto heureComplete = [&] {
        return regional.locale.toString(heure, regional.formatHeure);
    };

    QString resultat;
    resultat.reserve(32);
    for (const Element& element : elements_) {
        switch (element.code) {
        case Code::Texte:
            resultat += element.texte;
            break;
        case Code::Jour:
            AjouteNombre(resultat, date.day());
            break;
        case Code::Jour2:
            AjouteNombreDeux(resultat, date.day());
            break;
        case Code::JourCourt:
            resultat += regional.joursCourts[date.dayOfWeek() - 1];
            break;
        case Code::JourLong:
            resultat += regional.joursLongs[date.dayOfWeek() - 1];
            break;
        case Code::DateCourte:
            resultat += dateCourte();
            break;
        case Code::DateLongue:
            resultat += regional.locale.toString(date, regional.formatDateLong);
            break;
        case Code::JourSemaine:
            // Sunday, 7 in Qt, becomes 1, and Saturday, 6, becomes 7.
            AjouteNombre(resultat, date.dayOfWeek() % 7 + 1);
            break;
        case Code::Semaine:
            AjouteNombre(resultat, SemaineDeLAnnee(date));
            break;
        case Code::Mois:
            AjouteNombre(resultat, date.month());
            break;
        case Code::Mois2:
            AjouteNombreDeux(resultat, date.month());
            break;
        case Code::MoisCourt:
            resultat += regional.moisCourts[date.month() - 1];
            break;
        case Code::MoisLong:
            resultat += regional.moisLongs[date.month() - 1];
            break;
        case Code::Minute:
            AjouteNombre(resultat, heure.minute());
            break;
        case Code::Minute2:
            AjouteNombreDeux(resultat, heure.minute());
            break;
        case Code::Trimestre:
            // January to March give 1; December gives 11 / 3 + 1 = 4.
            AjouteNombre(resultat, (date.month() - 1) / 3 + 1);
            break;
        case Code::JourAnnee:
            AjouteNombre(resultat, date.dayOfYear());
            break;
        case Code::Annee2:
            // 2005 gives "05". The absolute value keeps a minus sign out of the two digits for a
            // negative year.
            AjouteNombreDeux(resultat, std::abs(date.year()) % 100);
            break;
        case Code::Annee4:
            AjouteNombre(resultat, date.year(), 4);
            break;
        case Code::Heure:
            AjouteNombre(resultat, heureAffichee);
            break;
        case Code::Heure2:
            AjouteNombreDeux(resultat, heureAffichee);
            break;
        case Code::Seconde:
            AjouteNombre(resultat, heure.second());
            break;
        case Code::Seconde2:
            AjouteNombreDeux(resultat, heure.second());
            break;
        case Code::HeureComplete:
            resultat += heureComplete();
            break;
        case Code::DateHeureComplete:
            resultat += dateCourte() + u' ' + heureComplete();
            break;
        case Code::AmPm:
            // The two halves are cut from the marker as spelled in the pattern, on either side of
            // its slash. The choice uses the hour of the day, since the displayed hour no longer
            // tells morning from afternoon.
            resultat += heure.hour() < 12 ? element.texte.left(2) : element.texte.mid(3, 2);
            break;
        case Code::SeparateurDate:
            resultat += regional.separateurDate;
            break;
        case Code::SeparateurHeure:
            resultat += regional.separateurHeure;
            break;
        }
    }
    return resultat;
}

} // namespace kalvimbra
