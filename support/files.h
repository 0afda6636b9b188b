// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonctions_Fichier: the path rules and the small file operations of the program.
// Paths accept both "/" and "\" as separators; AjouteSeparateur adds "/" to an internet address
// and, to a local path, the separator the path is written with ("\" for "C:\Photos"), else the
// native one ("/" on POSIX). A network path begins with "\\". On POSIX a path that begins with one
// "/" has the root "/", so that "/a.jpg" is the file "a.jpg" of the folder "/"; "\a.jpg" has no
// root, and no name.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

class QFile;

namespace kalvimbra {

// The zero date-time, 30 December 1899 00:00:00: a date that is not available. JourZero is its
// day, for the code that holds a date's fields without a QDateTime.
QDate JourZero();
QDateTime DateZero();
bool EstDateZero(const QDateTime& date);

// --- Path rules (never fail) ---
bool EstSeparateur(QChar caractere); // "/" or "\\"
bool EstCheminReseau(const QString& chemin);
QString RacineChemin(const QString& chemin, bool& estAdresse);
bool EstAdresseInternet(const QString& texte);
QString AjouteSeparateur(const QString& chemin);
QString RepertoireDuChemin(const QString& chemin);
QString NomSansRepertoire(const QString& chemin);
QString ExtensionFichier(const QString& nom); // upper-cased, without the point; "" when none
QString NomSansExtension(const QString& chemin);
void SepareGuillemets(QString& texte, QString& reste);
// A path as a POSIX shell reads it back as one word: within apostrophes unless it needs none.
QString PourLeShell(const QString& chemin);

// --- Existence, size, dates ---
// True when anything is at the path (a file, a folder, a dangling symbolic link); false for "".
bool FichierExiste(const QString& chemin);
qint32 TailleFichier(const QString& chemin); // 0 on any failure, and beyond 2 GiB - 1

// What a path names, links followed, from the exact bytes of the path: Qt's file classes write a
// path in UTF-8 and so cannot name a file whose name is not valid UTF-8 (support/native_name.h).
enum class GenreChemin { Absent, Fichier, Dossier, Autre };
GenreChemin GenreDuChemin(const QString& chemin);
// QFile::open for reading (`mode` holds ReadOnly, with Unbuffered or not), from the exact bytes of
// the path. False (the file left closed) on failure.
bool OuvreEnLecture(QFile& fichier, const QString& chemin,
                    QIODevice::OpenMode mode = QIODevice::ReadOnly);
// Why the file cannot be opened for reading, in the system's words ("permission refusée",
// "fichier introuvable", ...); empty when it can. It is opened without waiting (a FIFO with no
// writer does not block) and closed at once.
QString RaisonLectureImpossible(const QString& chemin);
// The path made absolute from the current folder, links resolved (realpath); empty when it names
// nothing.
QString CheminReel(const QString& chemin);

// AttributsFichier, ChercheFichier, DateCreationFichier and DateModificationFichier have no caller
// in the program: the engine asks SystemeFichiers (exists, dates) instead.
//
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

// --- Deletion, creation and writing: file_writing.cpp. No caller in the program; the undo files
// are written through SystemeFichiers::creeFichierAjout. ---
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
