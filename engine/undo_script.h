// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes of the two undo files that a rename run writes into the photo folder, line by line
// as the renames happen:
// - "Annuler renommage.bat" for the Windows command interpreter, in the console's code page;
// - "Annuler renommage.sh", a POSIX sh script, on POSIX systems.
// Each function gives whole lines, ready to append.

#include "support/native_name.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace kalvimbra {

inline constexpr const char* NomAnnulationBat = "Annuler renommage.bat";
inline constexpr const char* NomAnnulationSh = "Annuler renommage.sh";

// True where the program writes the POSIX script beside the batch file and names it to the user.
#if defined(Q_OS_WIN)
inline constexpr bool ScriptPosixDisponible = false;
#else
inline constexpr bool ScriptPosixDisponible = true;
#endif

// --- "Annuler renommage.bat": CR LF line ends, no byte-order mark, code page 850 bytes ---

// The header lines, from "echo off" to "pause", the second one making the batch file's own
// folder the current one.
QByteArray DebutAnnulationBat();
// The line that renames `nouveau` back to `ancien`: ren "NEW" "OLD", each "%" doubled. When the
// batch file cannot carry both names exactly and safely, a "rem" line that names the file instead.
QByteArray LigneAnnulationBat(const NomNatif& nouveau, const NomNatif& ancien);
// The closing line: the batch file deletes itself.
QByteArray FinAnnulationBat();
// True when `nom` can stand between double quotes in a ren line and name exactly that file.
bool NomTransposableEnBat(const NomNatif& nom);

// --- "Annuler renommage.sh": UTF-8 text, LF line ends, names as their exact bytes ---
//
// The header is the whole program. The lines after it are registrations, one physical line
// each (a newline of a name is written '"$nl"'), which the program reads as data when it runs:
// it removes the placeholders of registered reservations that were never filled, then renames
// back, from the last registered rename to the first, each only where the old name is free and
// never replacing anything. A script cut off after any whole line (the run was killed) still
// undoes every rename that took place.

// The verbs of the registration lines, which the script's awk program reads (engine/undo_script.sh
// spells them too): a rename, a placeholder, the last rename forgotten, the run gone to its end.
inline constexpr const char* VerbeRenomme = "renomme";
inline constexpr const char* VerbeReserve = "reserve";
inline constexpr const char* VerbeOublie = "oublie";
inline constexpr const char* VerbeTermine = "termine";

QByteArray DebutAnnulationSh();
// Registers the rename of `ancien` to `nouveau`; written before the rename.
QByteArray LigneAnnulationSh(const NomNatif& nouveau, const NomNatif& ancien);
// Registers the placeholder `reservation` (an empty file created to hold a new name) made for the
// rename of `ancien`; written before the placeholder is created, after or before the rename's own
// line. On undo the placeholder is removed when it is still an empty regular file and `ancien`
// still exists (the photo never moved onto it); nothing else is ever removed.
QByteArray LigneReservationSh(const NomNatif& reservation, const NomNatif& ancien);
// Forgets the last registered rename (one that was reverted after its line was written).
QByteArray OubliDerniereLigneSh();
// Marks the script complete.
QByteArray FinAnnulationSh();
// The line writers above give each name in single quotes for sh, each "'" written '\'' and each
// newline '"$nl"' (the script defines nl), so that the quoted name holds no line end.
// Reads back one word as they write it, from `position`: single-quoted parts, each "'" written
// '\'' and each newline '"$nl"'; `position` ends past it. False when no such word starts there.
// Lenient: a caller that must refuse other spellings writes the line again and compares.
bool LitMotCite(QByteArrayView texte, qsizetype& position, QByteArray& mot);

// --- Reading "Annuler renommage.sh" back: the one reader of the registrations ---

// One registration of the script: a rename of `ancien` to `nouveau`, or a reservation
// `nouveau` made for the rename of `ancien`.
struct RenommageEnregistre {
    NomNatif nouveau;
    NomNatif ancien;
    bool operator==(const RenommageEnregistre&) const = default;
};

struct EnregistrementsAnnulation {
    std::vector<RenommageEnregistre> renommages;   // in the order of the run, forgotten ones out
    std::vector<RenommageEnregistre> reservations; // in the order they were written
    bool complet = false;                          // the run wrote its closing line
    // The reservations written before the closing line (the run's own); those after it are the
    // placeholders of an undo.
    std::size_t reservationsDuRenommage = 0;
};

// The registrations of a script, or (ok false) the French reason for refusing it, with the
// registrations of the lines read before the one refused.
struct LectureAnnulation {
    bool ok = false;
    QString erreur;
    EnregistrementsAnnulation enregistrements;
};

// Accepts exactly DebutAnnulationSh() followed by whole lines that LigneAnnulationSh,
// LigneReservationSh and OubliDerniereLigneSh give for plain names (EstNomSimple), at most one
// FinAnnulationSh(), and after it only reservations (those an undo makes).
LectureAnnulation LitScriptAnnulation(QByteArrayView script);

} // namespace kalvimbra
