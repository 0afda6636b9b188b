#pragma once

// The undo files of one rename run, created once and appended line by line. The POSIX script
// registers each rename before it happens and can forget it; the batch file gets its line after
// it.

#include "support/file_system.h"
#include "support/native_name.h"

#include <QString>
#include <memory>
#include <vector>

namespace kalvimbra {

class FichiersAnnulation {
public:
    FichiersAnnulation(SystemeFichiers& systeme, QString dossier);

    std::vector<NomNatif> noms() const;

    // The script named to the user: the one this system can run.
    QString cheminNomme() const;

    // Creates every file with its header; the message tells what failed.
    bool cree(QString& message);

    // Before a rename: registers it in the POSIX script, so that a process killed right after
    // the rename still leaves a script that undoes it (a registration of a rename that never
    // happened is harmless: the script finds the old name taken by the file and moves nothing).
    bool annonceRenommage(const NomNatif& nouveau, const NomNatif& ancien, QString& message,
                          QString& raison);

    // After the rename: the batch file's line, which cannot be taken back.
    bool confirmeRenommage(const NomNatif& nouveau, const NomNatif& ancien, QString& message,
                           QString& raison);

    // After a registered rename that did not take place, or was reverted: the script must not
    // undo it.
    void oublieDernierRenommage();

    // Appends the closing lines and closes; false with the message of the first failure.
    bool termine(QString& message);

private:
    struct Fichier {
        NomNatif nom;
        bool posix = false;
        std::unique_ptr<FichierAjout> flux;
        bool annonce = false; // holds the registration of the rename under way
    };

    bool ajoutePour(bool posix, const NomNatif& nouveau, const NomNatif& ancien, QString& message,
                    QString& raison);
    QString chemin(const Fichier& fichier) const;
    void ferme();

    SystemeFichiers& systeme_;
    QString dossier_;
    std::vector<Fichier> fichiers_;
};

} // namespace kalvimbra
