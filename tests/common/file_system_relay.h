// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the tests and the benchmark: a file system that passes every call on to another one.

#include "support/file_system.h"

namespace kalvimbra {

// Passes every call on to another file system: the base of those that watch or change some of
// the operations (counting them, making one fail, acting before a rename).
class SystemeFichiersRelais : public SystemeFichiers {
public:
    // Does not own the other file system, which must outlive the relay.
    explicit SystemeFichiersRelais(SystemeFichiers& suivant) : suivant_(suivant) {}

    // A derived class overrides what it watches and calls this version to pass the call on. Calls
    // that the other system makes on itself do not come back through the relay, so an override
    // sees only calls made to the relay.
    bool existe(const CheminNatif& dossier, const NomNatif& nom) override {
        return suivant_.existe(dossier, nom);
    }
    // The base class has a body of its own for this operation, as SystemeFichiersFactice does
    // without one. Leaving out such a relay would still compile, but the base's answer would then
    // replace that of the system behind.
    bool estFichierOrdinaire(const CheminNatif& dossier, const NomNatif& nom) override {
        return suivant_.estFichierOrdinaire(dossier, nom);
    }
    bool casseIgnoree(const CheminNatif& dossier, const NomNatif& exemple) override {
        return suivant_.casseIgnoree(dossier, exemple);
    }
    // The default argument is repeated because C++ takes it from the static type of the call, not
    // from the function overridden.
    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation = {}) override {
        return suivant_.renommeSansEcraser(dossier, ancien, nouveau, avantReservation);
    }
    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override {
        return suivant_.dates(dossier, nom);
    }
    QByteArray litDebut(const CheminNatif& dossier, const NomNatif& nom,
                        qsizetype taille) override {
        return suivant_.litDebut(dossier, nom, taille);
    }
    // The object returned belongs to the system behind: its reads do not pass through the relay,
    // so watching them means wrapping that object.
    std::unique_ptr<SourceOctets> ouvre(const CheminNatif& dossier, const NomNatif& nom) override {
        return suivant_.ouvre(dossier, nom);
    }
    // erreur goes through by reference, so the reason is written straight into the caller's
    // variable.
    std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif& dossier, const NomNatif& nom,
                                                   bool executable, Resultat& erreur) override {
        return suivant_.creeFichierAjout(dossier, nom, executable, erreur);
    }
    std::unique_ptr<FichierTenu> tiensFichier(const CheminNatif& dossier, const NomNatif& nom,
                                              bool exclusif, Resultat& erreur) override {
        return suivant_.tiensFichier(dossier, nom, exclusif, erreur);
    }
    qsizetype longueurMaximaleNom(const CheminNatif& dossier) override {
        return suivant_.longueurMaximaleNom(dossier);
    }
    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        return suivant_.nomsDuDossier(dossier, erreur);
    }
    std::unique_ptr<DossierTenu> tiensDossier(const CheminNatif& dossier) override {
        return suivant_.tiensDossier(dossier);
    }
    void relacheDossier() override { suivant_.relacheDossier(); }
    QByteArray litFichierEntier(const CheminNatif& dossier, const NomNatif& nom, qsizetype limite,
                                Resultat& erreur) override {
        return suivant_.litFichierEntier(dossier, nom, limite, erreur);
    }
    Resultat supprimeFichierVide(const CheminNatif& dossier, const NomNatif& nom) override {
        return suivant_.supprimeFichierVide(dossier, nom);
    }
    Resultat remplaceFichier(const CheminNatif& dossier, const NomNatif& nom,
                             const QByteArray& octets, bool executable) override {
        return suivant_.remplaceFichier(dossier, nom, octets, executable);
    }
    Resultat supprimeFichier(const CheminNatif& dossier, const NomNatif& nom) override {
        return suivant_.supprimeFichier(dossier, nom);
    }
    bool memeFichier(const CheminNatif& dossier, const NomNatif& premier,
                     const NomNatif& second) override {
        return suivant_.memeFichier(dossier, premier, second);
    }

protected:
    // Lets a derived class act on the system behind without passing through its own overrides, for
    // instance to add a file before a rename without counting that call.
    SystemeFichiers& suivant() { return suivant_; }

private:
    // Being a reference, it is bound once: a relay cannot be pointed at another system later.
    SystemeFichiers& suivant_;
};

} // namespace kalvimbra
