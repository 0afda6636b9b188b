// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The queries of the file system that only read: whether a name is there, a file's dates and
// bytes, the folder's names and limits. What only reads a folder (the facts of its files, the
// rename plan) is given a LectureFichiers, so that it can change nothing; SystemeFichiers
// (support/file_system.h) adds the operations that change a folder.

#include "support/byte_source.h"
#include "support/native_name.h"
#include "support/native_path.h"

#include <QDateTime>
#include <QString>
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

class LectureFichiers {
public:
    virtual ~LectureFichiers() = default;

    // True when anything is at the name: a file, a folder, a dangling symbolic link.
    virtual bool existe(const CheminNatif& dossier, const NomNatif& nom) = 0;
    // True when the name is that of a regular file, not a symbolic link to one. This default,
    // for file systems that do not tell, asks ouvre.
    virtual bool estFichierOrdinaire(const CheminNatif& dossier, const NomNatif& nom);
    // True when the folder's file system takes `exemple`, a name of the folder with a letter in
    // it, in another case for that same file (FAT, exFAT, NTFS, a case-folding folder): names
    // that differ by case alone are one name there. This default says that case counts.
    virtual bool casseIgnoree(const CheminNatif& dossier, const NomNatif& exemple);
    virtual DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) = 0;
    // At most `taille` bytes from the start of the file, in one read; empty on any failure.
    virtual QByteArray litDebut(const CheminNatif& dossier, const NomNatif& nom,
                                qsizetype taille) = 0;
    // The regular file at the name, open for reads at any position until the object is gone:
    // one descriptor, its size from one status query of that descriptor. Null when nothing can
    // be opened there, or when it is no regular file (a folder, a FIFO, a device).
    virtual std::unique_ptr<SourceOctets> ouvre(const CheminNatif& dossier,
                                                const NomNatif& nom) = 0;
    // ouvre and dates of one file with one status query: that of the descriptor opened (by the
    // name when nothing can be opened). `ouverture` tells that the opening was tried; this
    // default, for file systems that do not do both at once, gives the dates alone and leaves it
    // false, for the caller to call ouvre when it still needs the file.
    virtual std::unique_ptr<SourceOctets> ouvreAvecDates(const CheminNatif& dossier,
                                                         const NomNatif& nom, DatesFichier& dates,
                                                         bool& ouverture);
    // The longest name, in bytes, that the folder's file system takes; 0 when it sets no limit
    // or does not tell.
    virtual qsizetype longueurMaximaleNom(const CheminNatif& dossier) = 0;
    // Every name of the folder (files, folders, links, hidden ones included), unsorted. A run
    // starts here: what the file system keeps of the folder and of the local time is taken
    // afresh.
    virtual std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) = 0;
    // nomsDuDossier in two steps, so that the folder is listed while its files are read: the
    // start of the run alone here, on the calling thread of the reading phase, before any
    // read; true when it did so, and listeDossier may then be called on that thread while the
    // others read. This default does nothing and gives false: the caller lists the folder with
    // nomsDuDossier before it reads.
    virtual bool commenceLecture(const CheminNatif&) { return false; }
    // The listing of nomsDuDossier, with the same errors, without starting the run again; only
    // after commenceLecture gave true.
    virtual std::vector<NomNatif> listeDossier(const CheminNatif& dossier, Resultat& erreur) {
        return nomsDuDossier(dossier, erreur);
    }
    // True when existe, dates, litDebut and ouvre may be called from several threads at once (the
    // sources that ouvre gives are each used by one thread at a time; the other
    // operations are always called from one thread). A relay says false unless it says otherwise.
    virtual bool lecturesSimultanees() const { return false; }
    // Called once by each thread that is about to make such reads beside the calling thread of
    // the phase, before its first; that thread makes nothing else until it ends. A file system
    // may give it resources of its own there. This default does nothing.
    virtual void prepareFilLecture() {}
};

} // namespace kalvimbra
