// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_system.h"

#include "support/system_reason.h"

#include <cerrno>

namespace kalvimbra {

// Null carries no error: it tells the caller that no folder is held.
std::unique_ptr<DossierTenu> SystemeFichiers::tiensDossier(const CheminNatif&) {
    return nullptr;
}

// The undo command's operations, for file systems that do not provide them.

QByteArray SystemeFichiers::litFichierEntier(const CheminNatif&, const NomNatif&, qsizetype,
                                             Resultat& erreur) {
    // The empty array returned is also what an empty file would give, so the caller must look at
    // erreur to tell them apart.
    erreur = EchecSysteme(ENOSYS);
    return {};
}

std::unique_ptr<FichierAjout> FichierTenu::prolonge(Resultat& erreur) {
    erreur = EchecSysteme(ENOSYS);
    return nullptr;
}

Resultat SystemeFichiers::supprimeFichierVide(const CheminNatif&, const NomNatif&) {
    return EchecSysteme(ENOSYS);
}

Resultat SystemeFichiers::supprimeFichier(const CheminNatif&, const NomNatif&) {
    return EchecSysteme(ENOSYS);
}

// Fails before anything is written, so the file at the name keeps its content.
Resultat SystemeFichiers::remplaceFichier(const CheminNatif&, const NomNatif&, const QByteArray&,
                                          bool) {
    return EchecSysteme(ENOSYS);
}

// With no error to report, false covers both different files and a comparison that was not made.
bool SystemeFichiers::memeFichier(const CheminNatif&, const NomNatif&, const NomNatif&) {
    return false;
}

} // namespace kalvimbra
