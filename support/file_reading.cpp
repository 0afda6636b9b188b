// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_reading.h"

namespace kalvimbra {

// Gives the default answers for file systems that supply only the required queries: dates without
// an opening, case handling by platform, and a regular file recognised by whether ouvre returns a
// source.
std::unique_ptr<SourceOctets> LectureFichiers::ouvreAvecDates(const CheminNatif& dossier,
                                                              const NomNatif& nom,
                                                              DatesFichier& dates,
                                                              bool& ouverture) {
    // The parameter hides the method of the same name, hence `this->`.
    dates = this->dates(dossier, nom);
    ouverture = false;
    return nullptr;
}

bool LectureFichiers::casseIgnoree(const CheminNatif&, const NomNatif&) {
#if defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

bool LectureFichiers::estFichierOrdinaire(const CheminNatif& dossier, const NomNatif& nom) {
    // The source opened for the test is released at once.
    return ouvre(dossier, nom) != nullptr;
}

} // namespace kalvimbra
