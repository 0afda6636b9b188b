// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The orders a rename run can number the files in, each with every name it has outside the
// engine: the word of kalvimbra-cli's --sort, the entry of the window's sort list and the text
// that Kalvimbra.ini keeps of that entry.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace kalvimbra {

enum class TriFichiers { ParNom, ParDateCliche, ParDateCreation };

struct OrdreTri {
    TriFichiers tri;
    const char16_t* motCli;     // kalvimbra-cli rename --sort
    const char16_t* aideCli;    // what the word means, in the command's help
    const char16_t* libelle;    // the entry of cboTriFichiers
    const char16_t* texteSauve; // line 8 of Kalvimbra.ini, as the files already saved hold it
};

// In the order of the window's list; the first is the default.
inline constexpr std::array<OrdreTri, 3> kOrdresTri = {{
    {TriFichiers::ParNom, u"name", u"par nom de fichier", u"Tri par nom de fichier",
     u"Tri par nom de fichier"},
    {TriFichiers::ParDateCliche, u"shot", u"par date/heure de cliché",
     u"Tri par date/heure de cliché", u"Tri par date/heure de cliché (JPG)"},
    {TriFichiers::ParDateCreation, u"creation", u"par date/heure de création",
     u"Tri par date/heure de création", u"Tri par date/heure de création"},
}};

const OrdreTri& OrdreDe(TriFichiers tri);
// The order of a --sort word (exact); none for another word.
std::optional<TriFichiers> TriDuMotCli(QStringView mot);
// The order of a saved text, case ignored as the window has always matched it; none when no
// order has that text.
std::optional<TriFichiers> TriDuTexteSauve(const QString& texte);

} // namespace kalvimbra
