// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The undo files of one rename run. They are held under a lock from the start of the run, so
// that two runs never share them; they are replaced only when the first rename is about to
// happen, so that a run that renames nothing leaves the previous ones as they were; then they
// grow line by line. The POSIX script registers each rename before it happens and can forget
// it; the batch file gets its line after it.

#include "support/file_system.h"
#include "support/native_name.h"

#include <QString>
#include <memory>
#include <vector>

namespace kalvimbra {

// The folder that the POSIX script makes as its lock where the flock command is missing.
inline constexpr const char* NomVerrouSh = "Annuler renommage.verrou";

// While the POSIX script holds its lock folder in `dossier`, the message that says so (the
// program honours it as the script honours the program's flock); empty otherwise.
QString MessageVerrouDuScript(SystemeFichiers& systeme, const CheminNatif& dossier);
// The same message, for a run that found the lock folder among the folder's names.
QString MessageVerrouDuScript(const CheminNatif& dossier);

class FichiersAnnulation {
public:
    FichiersAnnulation(SystemeFichiers& systeme, CheminNatif dossier);

    std::vector<NomNatif> noms() const;

    // The script named to the user: the one this system can run.
    QString cheminNomme() const;
    // The folder was moved during the run: its files are named from where it is now.
    void deplaceVers(CheminNatif dossier) { dossier_ = std::move(dossier); }

    // At the start of a run: takes the undo files that are there, exclusively for a run that
    // writes them, shared for one that does not. False, with the message, when another run holds
    // them, or when `avecAnnulation` and a place holds something else than a regular file.
    bool tiens(bool exclusif, bool avecAnnulation, QString& message);
    // Undo files were there when they were taken.
    bool existent() const;

    // A message about the empty files that a run killed during a reservation left (see
    // LigneReservationSh), where the POSIX script held is cut short and registers some that are
    // still there; empty otherwise.
    QString reservationsLaissees();

    // Before the first rename: replaces the files held (or creates them) with their headers;
    // nothing when already done. The message tells what failed.
    bool cree(QString& message);
    bool creees() const { return creees_; }
    // The files replaced undo files of an earlier run.
    bool remplacees() const { return creees_ && existent(); }

    // Before a rename: registers it in the POSIX script, so that a process killed right after
    // the rename still leaves a script that undoes it (a registration of a rename that never
    // happened is harmless: the script finds the old name taken by the file and moves nothing).
    bool annonceRenommage(const NomNatif& nouveau, const NomNatif& ancien, QString& message,
                          QString& raison);

    // Before the rename reserves the new name with an empty file: registers the reservation, so
    // that the script of a run killed before the rename removes that file. A reservation is never
    // forgotten: the script removes only a placeholder that was never filled.
    bool annonceReservation(const NomNatif& reservation, const NomNatif& ancien, QString& message,
                            QString& raison);

    // After the rename: the batch file's line, which cannot be taken back.
    bool confirmeRenommage(const NomNatif& nouveau, const NomNatif& ancien, QString& message,
                           QString& raison);

    // After a registered rename that did not take place, or was reverted: the script must not
    // undo it.
    void oublieDernierRenommage();
    // After a rename registered and confirmed earlier was reverted (a group put back, its last
    // rename first): the POSIX script forgets its last registration still standing.
    void oublieRenommagePrecedent();

    // Appends the closing lines and closes; false with the message of the first failure. The
    // POSIX script is marked complete only when `complet` (the run went to its end), so that its
    // undo says that the run stopped early.
    bool termine(bool complet, QString& message);

private:
    struct Fichier {
        NomNatif nom;
        bool posix = false;
        std::unique_ptr<FichierTenu> tenu;
        std::unique_ptr<FichierAjout> flux;
        bool annonce = false; // holds the registration of the rename under way
    };

    bool ajoutePour(bool posix, const QByteArray& ligne, QString& message, QString& raison);
    QString chemin(const Fichier& fichier) const;
    void ferme();

    SystemeFichiers& systeme_;
    CheminNatif dossier_;
    std::vector<Fichier> fichiers_;
    bool creees_ = false;
};

} // namespace kalvimbra
