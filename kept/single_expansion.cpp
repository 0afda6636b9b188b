// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/single_expansion.h"

namespace kalvimbra {

// Reads the catalogue, passes a failed read on as CatalogueIllisible with the reader's own error,
// and otherwise leaves the work to the overload that takes a catalogue.
NomGenere NomFichierGenere(const ReglagesModele& reglages, const FaitsFichier& faits) {
    const CatalogueLu lu = LitCatalogue(reglages.CheminParametres);
    if (!lu.catalogue)
        return NomGenere::Echec(ErreurNom::CatalogueIllisible, lu.erreur);
    return NomFichierGenere(*lu.catalogue, reglages, faits);
}

} // namespace kalvimbra
