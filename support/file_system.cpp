// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_system.h"

#include "support/system_reason.h"

#include <cerrno>

namespace kalvimbra {

std::unique_ptr<SourceOctets> SystemeFichiers::ouvreAvecDates(const QString& dossier,
                                                              const NomNatif& nom,
                                                              DatesFichier& dates,
                                                              bool& ouverture) {
    dates = this->dates(dossier, nom);
    ouverture = false;
    return nullptr;
}

std::unique_ptr<DossierTenu> SystemeFichiers::tiensDossier(const QString&) {
    return nullptr;
}

bool SystemeFichiers::casseIgnoree(const QString&, const NomNatif&) {
#if defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

bool SystemeFichiers::estFichierOrdinaire(const QString& dossier, const NomNatif& nom) {
    return ouvre(dossier, nom) != nullptr;
}

// The undo command's operations, for file systems that do not provide them.

QByteArray SystemeFichiers::litFichierEntier(const QString&, const NomNatif&, qsizetype,
                                             Resultat& erreur) {
    erreur = EchecSysteme(ENOSYS);
    return {};
}

std::unique_ptr<FichierAjout> FichierTenu::prolonge(Resultat& erreur) {
    erreur = EchecSysteme(ENOSYS);
    return nullptr;
}

Resultat SystemeFichiers::supprimeFichierVide(const QString&, const NomNatif&) {
    return EchecSysteme(ENOSYS);
}

Resultat SystemeFichiers::supprimeFichier(const QString&, const NomNatif&) {
    return EchecSysteme(ENOSYS);
}

Resultat SystemeFichiers::remplaceFichier(const QString&, const NomNatif&, const QByteArray&,
                                          bool) {
    return EchecSysteme(ENOSYS);
}

bool SystemeFichiers::memeFichier(const QString&, const NomNatif&, const NomNatif&) {
    return false;
}

} // namespace kalvimbra
