#pragma once

// Fonctions_Fichier: the path rules and the small file operations of the program.
// Paths accept both "/" and "\" as separators; AjouteSeparateur adds the native one ("/" on POSIX)
// to a local path and "/" to an internet address. On POSIX a leading "/" is the root of a path.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QFile;

namespace kalvimbra {

// The zero date-time, 30 December 1899 00:00:00: a date that is not available.
QDateTime DateZero();
bool EstDateZero(const QDateTime& date);

// --- Path rules (never fail) ---
bool EstCheminReseau(const QString& chemin);
QString RacineChemin(const QString& chemin, bool& estAdresse);
bool EstAdresseInternet(const QString& texte);
QString AjouteSeparateur(const QString& chemin);
QString RepertoireDuChemin(const QString& chemin);
QString NomSansRepertoire(const QString& chemin);
QString ExtensionFichier(const QString& nom); // upper-cased, without the point; "" when none
QString NomSansExtension(const QString& chemin);
void SepareGuillemets(QString& texte, QString& reste);

// --- Existence, size, dates ---
// True when anything is at the path (a file, a folder, a dangling symbolic link); false for "".
bool FichierExiste(const QString& chemin);
qint32 TailleFichier(const QString& chemin); // 0 on any failure

// What a directory entry tells of a file (the platform's find-data record, reduced to its use).
struct DonneesRecherche {
    quint32 attributs = 0;
    qint64 creation = 0;       // 100 ns ticks since 1601-01-01 UTC, like the Windows FILETIME
    qint64 dernierAcces = 0;   // idem
    qint64 derniereEcriture = 0; // idem
    qint64 taille = 0;
    QString nom;
};
// Looks the path up; true when an entry was found. The handle is an opaque search number, closed
// at once when `fermer` is true (the only use the program makes of it).
bool ChercheFichier(const QString& chemin, DonneesRecherche& donnees, qint64& recherche,
                    bool fermer);
// A 100 ns UTC file time to local time, to the second; the zero date when it cannot be converted.
QDateTime DateFichierLocale(qint64 tempsFichier);
// The file's creation date-time in local time: its birth time, or its last-modification time
// where the file system records none; the zero date when the file is missing.
QDateTime DateCreationFichier(const QString& chemin);
// The last-modification date-time in local time, to the second; the zero date when missing.
QDateTime DateModificationFichier(const QString& chemin);

// --- Deletion and creation ---
bool SupprimeFichier(const QString& chemin, bool corbeille);
int EnvoieCorbeille(const QStringList& chemins); // 0 on success
bool CreeFichierVide(const QString& chemin);

// --- Writing (Windows-1252 bytes; failures raise KalvimbraError) ---
// Appends the line and CR LF (or puts it at the beginning when `insereAuDebut`), after recreating
// the file empty when `recree`.
void EcritLigneFichier(const QString& chemin, const QString& ligne, bool recree,
                       bool insereAuDebut);
bool EcritTexteA(const QString& chemin, const QByteArray& octets, double position);
void InsereTexteFichier(const QString& chemin, const QString& cheminTemporaire,
                        const QByteArray& octets, double position);
// Copies bytes premier..dernier (1-based) of the source to the destination at `positionCible`,
// in chunks of 10000 bytes. Handles are optional already-open files (nullptr: opened here).
bool CopiePartieFichier(const QString& source, const QString& destination, double premier,
                        double dernier, double positionCible, QFile* sourceOuverte = nullptr,
                        QFile* destinationOuverte = nullptr);

} // namespace kalvimbra
