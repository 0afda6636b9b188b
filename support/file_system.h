// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file-system operations that can fail, behind one small interface, so that tests can inject
// refusals and races; the queries that only read are LectureFichiers (support/file_reading.h).
// Every file is named by its folder and its native name: nothing here ever touches another folder
// than the one given.

#include "support/file_reading.h"
#include "support/native_name.h"
#include "support/native_path.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kalvimbra {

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
    virtual CheminNatif cheminActuel() const = 0;
};

// Called just before a rename reserves the new name with an empty file; false stops the rename
// before that file is made.
using AvantReservation = std::function<bool()>;

// The queries of LectureFichiers, and every operation that changes a folder.
class SystemeFichiers : public LectureFichiers {
public:
    // Renames within the folder and never replaces anything, even in a race: fails with EEXIST
    // when the new name is taken. Never copies. Where the file system allows neither a
    // no-replace rename nor a hard link, the new name is first reserved by an empty file, and
    // `avantReservation` is called just before (ECANCELED when it says no).
    virtual Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                        const NomNatif& nouveau,
                                        const AvantReservation& avantReservation = {}) = 0;
    // Creates the file empty (or empties it), ready for appending; null with `erreur` set on
    // failure.
    virtual std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif& dossier,
                                                           const NomNatif& nom, bool executable,
                                                           Resultat& erreur) = 0;
    // Takes the regular file at the name under a shared or exclusive lock, without changing it;
    // where nothing is at the name, a FichierTenu that is not present. Null with `erreur`:
    // EWOULDBLOCK when another process holds a lock that conflicts; EISDIR or EEXIST (with its
    // reason) when a folder, a link or a special file has the name.
    virtual std::unique_ptr<FichierTenu> tiensFichier(const CheminNatif& dossier,
                                                      const NomNatif& nom, bool exclusif,
                                                      Resultat& erreur) = 0;
    // Holds the folder open for a run: until the object returned is gone, every operation on
    // `dossier` works in the folder opened now, even when the path leads elsewhere meanwhile (the
    // folder moved while a question waited, another made in its place), and relacheDossier leaves
    // it open. Null where the file system keeps no folder open, when one is held already, or when
    // the folder cannot be opened (the operations then fail as they would without it).
    virtual std::unique_ptr<DossierTenu> tiensDossier(const CheminNatif& dossier);
    // Lets go of whatever is held open on the last folder used (so that its volume can be
    // unmounted); the next operation opens it again. Call it at the end of a run.
    virtual void relacheDossier() {}

    // For the undo command. The whole of a regular file (never a link, a FIFO or a device) of at
    // most `limite` bytes; a failure beyond ("fichier trop volumineux").
    virtual QByteArray litFichierEntier(const CheminNatif& dossier, const NomNatif& nom,
                                        qsizetype limite, Resultat& erreur);
    // Removes the name when it is an empty regular file (not a link); ENOTEMPTY otherwise.
    virtual Resultat supprimeFichierVide(const CheminNatif& dossier, const NomNatif& nom);
    // Removes the name of a file or a link; never a folder.
    virtual Resultat supprimeFichier(const CheminNatif& dossier, const NomNatif& nom);
    // Replaces the regular file at the name by one that holds `octets`, in one rename over it (a
    // file of the folder written first): a process stopped at any moment leaves the old file or
    // the new one.
    virtual Resultat remplaceFichier(const CheminNatif& dossier, const NomNatif& nom,
                                     const QByteArray& octets, bool executable);
    // True when both names are links of one file (neither a symbolic link).
    virtual bool memeFichier(const CheminNatif& dossier, const NomNatif& premier,
                             const NomNatif& second);
};

// The machine's own file system.
SystemeFichiers& SystemeFichiersLocal();

} // namespace kalvimbra
