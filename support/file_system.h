// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file-system operations that can fail, behind one small interface, so that tests can inject
// refusals and races. Every file is named by its folder and its native name: nothing here ever
// touches another folder than the one given.

#include "support/byte_source.h"
#include "support/native_name.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kalvimbra {

// Outcome of an operation: code 0 is success; otherwise the system's error number and its reason
// in French ("accès refusé", "système de fichiers en lecture seule", ...).
struct Resultat {
    int code = 0;
    QString raison;
    bool ok() const { return code == 0; }
    static Resultat succes() { return {}; }
};

// Both dates of a file from one query, in local time to the second: the fields of the local clock
// and its offset from UTC then (the local SystemeFichiers gives them as Qt::OffsetFromUTC
// date-times, which no later use sends back through the zone functions). `creation` is the birth
// time, or the modification time where the file system records none.
struct DatesFichier {
    bool ok = false;
    QDateTime modification;
    QDateTime creation;
};

// A text file opened for appending; each line given reaches the file before ajoute returns.
class FichierAjout {
public:
    virtual ~FichierAjout() = default;
    virtual Resultat ajoute(QByteArrayView octets) = 0;
    virtual Resultat ferme() = 0;
};

// A name of the folder held under an advisory lock (flock) on the file it names, from its taking
// until the object is gone: two processes that take the same name exclusively never both hold it.
class FichierTenu {
public:
    virtual ~FichierTenu() = default;
    // A regular file was at the name when it was taken (otherwise nothing was there, and nothing
    // is locked until vide creates the file).
    virtual bool present() const = 0;
    // At most `taille` bytes from the start of the held file (memory taken by its size, not by
    // the bound); empty when none is held or on failure.
    virtual QByteArray lit(qsizetype taille) = 0;
    // The file at the name made empty (the one held, or a new one where none was), ready for
    // appending and locked as long as this object or the returned file lives. A file at the name
    // that was not there when it was taken is left alone: EEXIST, or EWOULDBLOCK when another
    // process holds it.
    virtual std::unique_ptr<FichierAjout> vide(bool executable, Resultat& erreur) = 0;
    // The held file open for appending at its present end, unchanged until then (locked as long
    // as this object or the returned file lives); null with `erreur` when none is held, or where
    // it cannot be written.
    virtual std::unique_ptr<FichierAjout> prolonge(Resultat& erreur);
};

// The folder of a run held open from its start (SystemeFichiers::tiensDossier) until this object
// is gone.
class DossierTenu {
public:
    virtual ~DossierTenu() = default;
    // Where the held folder is now: the path it was held by while that path still leads to it,
    // the path the system gives for it when it was moved meanwhile, empty when it was removed.
    virtual QString cheminActuel() const = 0;
};

// Called just before a rename reserves the new name with an empty file; false stops the rename
// before that file is made.
using AvantReservation = std::function<bool()>;

class SystemeFichiers {
public:
    virtual ~SystemeFichiers() = default;

    // True when anything is at the name: a file, a folder, a dangling symbolic link.
    virtual bool existe(const QString& dossier, const NomNatif& nom) = 0;
    // True when the name is that of a regular file, not a symbolic link to one. This default,
    // for file systems that do not tell, asks ouvre.
    virtual bool estFichierOrdinaire(const QString& dossier, const NomNatif& nom);
    // True when the folder's file system takes `exemple`, a name of the folder with a letter in
    // it, in another case for that same file (FAT, exFAT, NTFS, a case-folding folder): names
    // that differ by case alone are one name there. This default says that case counts.
    virtual bool casseIgnoree(const QString& dossier, const NomNatif& exemple);
    // Renames within the folder and never replaces anything, even in a race: fails with EEXIST
    // when the new name is taken. Never copies. Where the file system allows neither a
    // no-replace rename nor a hard link, the new name is first reserved by an empty file, and
    // `avantReservation` is called just before (ECANCELED when it says no).
    virtual Resultat renommeSansEcraser(const QString& dossier, const NomNatif& ancien,
                                        const NomNatif& nouveau,
                                        const AvantReservation& avantReservation = {}) = 0;
    virtual DatesFichier dates(const QString& dossier, const NomNatif& nom) = 0;
    // At most `taille` bytes from the start of the file, in one read; empty on any failure.
    virtual QByteArray litDebut(const QString& dossier, const NomNatif& nom, qsizetype taille) = 0;
    // The regular file at the name, open for reads at any position until the object is gone:
    // one descriptor, its size from one status query of that descriptor. Null when nothing can
    // be opened there, or when it is no regular file (a folder, a FIFO, a device).
    virtual std::unique_ptr<SourceOctets> ouvre(const QString& dossier, const NomNatif& nom) = 0;
    // ouvre and dates of one file with one status query: that of the descriptor opened (by the
    // name when nothing can be opened). `ouverture` tells that the opening was tried; this
    // default, for file systems that do not do both at once, gives the dates alone and leaves it
    // false, for the caller to call ouvre when it still needs the file.
    virtual std::unique_ptr<SourceOctets> ouvreAvecDates(const QString& dossier,
                                                         const NomNatif& nom, DatesFichier& dates,
                                                         bool& ouverture);
    // Creates the file empty (or empties it), ready for appending; null with `erreur` set on
    // failure.
    virtual std::unique_ptr<FichierAjout> creeFichierAjout(const QString& dossier,
                                                           const NomNatif& nom, bool executable,
                                                           Resultat& erreur) = 0;
    // Takes the regular file at the name under a shared or exclusive lock, without changing it;
    // where nothing is at the name, a FichierTenu that is not present. Null with `erreur`:
    // EWOULDBLOCK when another process holds a lock that conflicts; EISDIR or EEXIST (with its
    // reason) when a folder, a link or a special file has the name.
    virtual std::unique_ptr<FichierTenu> tiensFichier(const QString& dossier, const NomNatif& nom,
                                                      bool exclusif, Resultat& erreur) = 0;
    // The longest name, in bytes, that the folder's file system takes; 0 when it sets no limit
    // or does not tell.
    virtual qsizetype longueurMaximaleNom(const QString& dossier) = 0;
    // Every name of the folder (files, folders, links, hidden ones included), unsorted.
    virtual std::vector<NomNatif> nomsDuDossier(const QString& dossier, Resultat& erreur) = 0;
    // True when existe, dates, litDebut and ouvre may be called from several threads at once (the
    // sources that ouvre gives are each used by one thread at a time; the other
    // operations are always called from one thread). A relay says false unless it says otherwise.
    virtual bool lecturesSimultanees() const { return false; }
    // Holds the folder open for a run: until the object returned is gone, every operation on
    // `dossier` works in the folder opened now, even when the path leads elsewhere meanwhile (the
    // folder moved while a question waited, another made in its place), and relacheDossier leaves
    // it open. Null where the file system keeps no folder open, when one is held already, or when
    // the folder cannot be opened (the operations then fail as they would without it).
    virtual std::unique_ptr<DossierTenu> tiensDossier(const QString& dossier);
    // Lets go of whatever is held open on the last folder used (so that its volume can be
    // unmounted); the next operation opens it again. Call it at the end of a run.
    virtual void relacheDossier() {}

    // For the undo command. The whole of a regular file (never a link, a FIFO or a device) of at
    // most `limite` bytes; a failure beyond ("fichier trop volumineux").
    virtual QByteArray litFichierEntier(const QString& dossier, const NomNatif& nom,
                                        qsizetype limite, Resultat& erreur);
    // Removes the name when it is an empty regular file (not a link); ENOTEMPTY otherwise.
    virtual Resultat supprimeFichierVide(const QString& dossier, const NomNatif& nom);
    // Removes the name of a file or a link; never a folder.
    virtual Resultat supprimeFichier(const QString& dossier, const NomNatif& nom);
    // Replaces the regular file at the name by one that holds `octets`, in one rename over it (a
    // file of the folder written first): a process stopped at any moment leaves the old file or
    // the new one.
    virtual Resultat remplaceFichier(const QString& dossier, const NomNatif& nom,
                                     const QByteArray& octets, bool executable);
    // True when both names are links of one file (neither a symbolic link).
    virtual bool memeFichier(const QString& dossier, const NomNatif& premier,
                             const NomNatif& second);
};

// The machine's own file system.
SystemeFichiers& SystemeFichiersLocal();

} // namespace kalvimbra
