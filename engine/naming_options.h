// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The naming options beside the template, each with every name it has outside the engine: the
// word of a kalvimbra-cli rename option, the caption of the window's choice and the text that
// Kalvimbra.conf keeps of it. The first entry of each table is the default, today's behaviour.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace kalvimbra {

// The case of the extension put back after the new base name.
enum class CasseExtension { Majuscules, Minuscules, TelleQuelle };

// What a photo without a shot date is named by.
enum class PhotosSansDate {
    An2000,    // the shot date 1 January 2000 00:00:00
    DateDuNom, // the date written in its name, otherwise its modification date
    GarderNom, // it keeps its name
};

template <class Valeur> struct ChoixOption {
    Valeur valeur;
    const char16_t* motCli;     // the word of the kalvimbra-cli option
    const char16_t* aideCli;    // what the word means, in the command's help (may hold "\n")
    const char16_t* libelle;    // the entry of the window's list
    const char16_t* texteSauve; // the value kept in Kalvimbra.conf
};

inline constexpr std::array<ChoixOption<CasseExtension>, 3> kChoixExtension = {{
    {CasseExtension::Majuscules, u"upper", u"en majuscules", u"en majuscules", u"majuscules"},
    {CasseExtension::Minuscules, u"lower", u"en minuscules", u"en minuscules", u"minuscules"},
    {CasseExtension::TelleQuelle, u"keep", u"telle quelle", u"telle quelle", u"telle quelle"},
}};

inline constexpr std::array<ChoixOption<PhotosSansDate>, 3> kChoixSansDate = {{
    {PhotosSansDate::An2000, u"2000", u"le 1er janvier 2000 à 00h00", u"1er janvier 2000 à 00h00",
     u"2000"},
    {PhotosSansDate::DateDuNom, u"name",
     u"la date écrite dans le nom du fichier,\nsinon sa date de modification",
     u"la date écrite dans le nom du fichier, sinon la date de modification", u"nom"},
    {PhotosSansDate::GarderNom, u"keep", u"elle garde son nom", u"garder leur nom", u"garder"},
}};

// The entry of a value; the first one for a value that no entry has.
template <class Valeur, std::size_t N>
const ChoixOption<Valeur>& ChoixDe(const std::array<ChoixOption<Valeur>, N>& table, Valeur valeur) {
    for (const ChoixOption<Valeur>& choix : table)
        if (choix.valeur == valeur)
            return choix;
    return table.front();
}

// The value of a command-line word (exact); none for another word.
template <class Valeur, std::size_t N>
std::optional<Valeur> ValeurDuMotCli(const std::array<ChoixOption<Valeur>, N>& table,
                                     QStringView mot) {
    for (const ChoixOption<Valeur>& choix : table)
        if (mot == QStringView(choix.motCli))
            return choix.valeur;
    return std::nullopt;
}

// The value of a saved text (exact); none for another text.
template <class Valeur, std::size_t N>
std::optional<Valeur> ValeurDuTexteSauve(const std::array<ChoixOption<Valeur>, N>& table,
                                         QStringView texte) {
    for (const ChoixOption<Valeur>& choix : table)
        if (texte == QStringView(choix.texteSauve))
            return choix.valeur;
    return std::nullopt;
}

// The words of a table as "a, b ou c", for the help and the errors of the command line.
template <class Valeur, std::size_t N>
QString MotsCli(const std::array<ChoixOption<Valeur>, N>& table) {
    QString mots;
    for (std::size_t index = 0; index < N; ++index) {
        if (index > 0)
            mots += index + 1 < N ? QStringLiteral(", ") : QStringLiteral(" ou ");
        mots += QString::fromUtf16(table[index].motCli);
    }
    return mots;
}

// The clock shift of the shot dates, "Décaler l'heure de prise de vue de": a sign, hours, then
// minutes and optionally seconds, "+01:30", "-00:00:45", "2:00:00" (no sign is +). Hours run to
// 99,999 (a camera left a few years behind), minutes and seconds to 59. The number of seconds;
// none for another text.
std::optional<qint64> DecalageDepuisTexte(QStringView texte);
// The shift as the window shows and keeps it: "+01:30:00", "-00:00:45"; "+00:00:00" for none.
QString TexteDecalage(qint64 secondes);

} // namespace kalvimbra
