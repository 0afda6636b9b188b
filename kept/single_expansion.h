// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// NomFichierGenere in the form that reads the catalogue itself. No program calls it: a run, the
// preview and the example line read the catalogue once and pass it (engine/renaming.h). Kept,
// with its tests, for its documented behaviour.

#include "engine/renaming.h"

namespace kalvimbra {

// The expansion with the catalogue read from reglages.CheminParametres for this one call: a
// catalogue that cannot be read gives `erreur`, an empty name, and not precise enough.
NomGenere NomFichierGenere(const ReglagesModele& reglages, const FaitsFichier& faits);

} // namespace kalvimbra
