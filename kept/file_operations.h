// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonctions_Fichier, the routines that no program calls: the engine asks SystemeFichiers
// (support/file_system.h) whether a file exists and what its dates are, and writes the undo files
// through SystemeFichiers::creeFichierAjout. They are kept, with their tests, for their documented
// behaviour: the zero date-time, a file's size, attributes and directory entry, its dates, deletion
// and the desktop trash, and writing at a byte position. Paths follow the rules of support/files.h.

#include "support/files.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalvimbra {

// The zero date-time, 30 December 1899 00:00:00 (JourZero at midnight): a date that is not
// available.
QDateTime DateZero();
bool EstDateZero(const QDateTime& date);

// The name without its folder and its last extension.
QString NomSansExtension(const QString& chemin);

// The size of the regular file at the path; 0 on any failure, and beyond 2 GiB - 1.
qint32 TailleFichier(const QString& chemin);

// The attributes of the Windows meaning. On POSIX: read-only when the owner may not write, hidden
// when the name begins with ".", a folder, a symbolic link (reparse point); normal when none.
constexpr quint32 AttributLectureSeule = 0x01;
constexpr quint32 AttributCache = 0x02;
constexpr quint32 AttributDossier = 0x10;
constexpr quint32 AttributNormal = 0x80;
constexpr quint32 AttributLien = 0x400;
// The attributes of what is at the path (a symbolic link itself, not its target); none if nothing.
std::optional<quint32> AttributsFichier(const QString& chemin);
// Brings the file back to normal attributes so that it can be deleted or replaced: on POSIX the
// owner may write it again (a symbolic link is left as it is). True on success.
bool ReinitialiseAttributs(const QString& chemin);

// What a directory entry tells of a file (the platform's find-data record, reduced to its use).
struct DonneesRecherche {
    quint32 attributs = 0;
    qint64 creation = 0;         // 100 ns ticks since 1601-01-01 UTC, like the Windows FILETIME
    qint64 dernierAcces = 0;     // idem
    qint64 derniereEcriture = 0; // idem
    qint64 taille = 0;
    QString nom;
};
// Looks the path up (no wildcard is expanded; a symbolic link is followed to the file it names);
// true when an entry was found. The handle is an opaque search number that holds nothing, so
// `fermer` changes nothing here; the program always passes true.
bool ChercheFichier(const QString& chemin, DonneesRecherche& donnees, qint64& recherche,
                    bool fermer);
// A 100 ns UTC file time to local time (with the offset in force at that date), to the second;
// the zero date when it cannot be converted (a negative time).
QDateTime DateFichierLocale(qint64 tempsFichier);
// The file's creation date-time in local time: its birth time, or its last-modification time
// where the file system records none; the zero date when the file is missing.
QDateTime DateCreationFichier(const QString& chemin);
// The last-modification date-time in local time, to the second; the zero date when missing.
QDateTime DateModificationFichier(const QString& chemin);

// --- Deletion, creation and writing ---
// True when nothing is at the path afterwards. A symbolic link is removed itself, never its
// target; a folder is not deleted (false).
bool SupprimeFichier(const QString& chemin, bool corbeille);
// Moves the paths to the desktop trash in order. 0 on success (an empty list too); otherwise the
// 1-based rank of the first path that could not be moved, those after it left in place.
int EnvoieCorbeille(const QStringList& chemins);
// Deletes what is at the path, then creates the file empty; the creation never follows a symbolic
// link and fails if something appeared at the path in between.
bool CreeFichierVide(const QString& chemin);

// Writing: Windows-1252 bytes; failures raise KalvimbraError.
// Appends the line and CR LF (or puts it at the beginning when `insereAuDebut`), after recreating
// the file empty when `recree` (a file that cannot be recreated raises too: appending to the old
// one would mix two contents). Byte positions are 1-based, rounded half to even; a position below
// 1 raises.
void EcritLigneFichier(const QString& chemin, const QString& ligne, bool recree,
                       bool insereAuDebut);
bool EcritTexteA(const QString& chemin, const QByteArray& octets, double position);
// Puts the bytes at the position, the rest of the file after them, through the temporary file,
// which then replaces the file in one step (the file is never missing in between). On failure the
// file is unchanged and the temporary file may remain.
void InsereTexteFichier(const QString& chemin, const QString& cheminTemporaire,
                        const QByteArray& octets, double position);
// Copies bytes premier..dernier (1-based) of the source to the destination at `positionCible`,
// in chunks of 10000 bytes. Handles are optional already-open files (nullptr: opened here; the
// destination is created when missing); handles given stay open. False when premier > dernier or
// on any failure after the source is open (a range beyond the end of the source included); a
// source that cannot be opened raises.
bool CopiePartieFichier(const QString& source, const QString& destination, double premier,
                        double dernier, double positionCible, QFile* sourceOuverte = nullptr,
                        QFile* destinationOuverte = nullptr);

} // namespace kalvimbra
