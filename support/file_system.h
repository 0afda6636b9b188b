#pragma once

// The file-system operations that can fail, behind one small interface, so that tests can inject
// refusals and races. Every file is named by its folder and its native name: nothing here ever
// touches another folder than the one given.

#include "support/native_name.h"

#include <QByteArray>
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

// Both dates of a file from one query, in local time to the second. `creation` is the birth time,
// or the modification time where the file system records none.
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

class SystemeFichiers {
public:
    virtual ~SystemeFichiers() = default;

    // True when anything is at the name: a file, a folder, a dangling symbolic link.
    virtual bool existe(const QString& dossier, const NomNatif& nom) = 0;
    // Renames within the folder and never replaces anything, even in a race: fails with EEXIST
    // when the new name is taken. Never copies.
    virtual Resultat renommeSansEcraser(const QString& dossier, const NomNatif& ancien,
                                        const NomNatif& nouveau) = 0;
    virtual DatesFichier dates(const QString& dossier, const NomNatif& nom) = 0;
    // At most `taille` bytes from the start of the file, in one read; empty on any failure.
    virtual QByteArray litDebut(const QString& dossier, const NomNatif& nom, qsizetype taille) = 0;
    // Creates the file empty (or empties it), ready for appending; null with `erreur` set on
    // failure.
    virtual std::unique_ptr<FichierAjout> creeFichierAjout(const QString& dossier,
                                                           const NomNatif& nom, bool executable,
                                                           Resultat& erreur) = 0;
    // Every name of the folder (files, folders, links, hidden ones included), unsorted.
    virtual std::vector<NomNatif> nomsDuDossier(const QString& dossier, Resultat& erreur) = 0;
    // Lets go of whatever is held open on the last folder used (so that its volume can be
    // unmounted); the next operation opens it again. Call it at the end of a run.
    virtual void relacheDossier() {}
};

// Passes every call on to another file system: the base of those that watch or change some of
// the operations (counting them, making one fail, acting before a rename).
class SystemeFichiersRelais : public SystemeFichiers {
public:
    explicit SystemeFichiersRelais(SystemeFichiers& suivant) : suivant_(suivant) {}

    bool existe(const QString& dossier, const NomNatif& nom) override {
        return suivant_.existe(dossier, nom);
    }
    Resultat renommeSansEcraser(const QString& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau) override {
        return suivant_.renommeSansEcraser(dossier, ancien, nouveau);
    }
    DatesFichier dates(const QString& dossier, const NomNatif& nom) override {
        return suivant_.dates(dossier, nom);
    }
    QByteArray litDebut(const QString& dossier, const NomNatif& nom, qsizetype taille) override {
        return suivant_.litDebut(dossier, nom, taille);
    }
    std::unique_ptr<FichierAjout> creeFichierAjout(const QString& dossier, const NomNatif& nom,
                                                   bool executable, Resultat& erreur) override {
        return suivant_.creeFichierAjout(dossier, nom, executable, erreur);
    }
    std::vector<NomNatif> nomsDuDossier(const QString& dossier, Resultat& erreur) override {
        return suivant_.nomsDuDossier(dossier, erreur);
    }
    void relacheDossier() override { suivant_.relacheDossier(); }

protected:
    SystemeFichiers& suivant() { return suivant_; }

private:
    SystemeFichiers& suivant_;
};

// The machine's own file system.
SystemeFichiers& SystemeFichiersLocal();

} // namespace kalvimbra
