// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// NouveauNom in the form that reads the file itself. No program calls it: the run and the
// preview read a file's facts first (LitFaits, engine/new_name.h) and pass them. Kept, with its
// tests, for its documented behaviour.

#include "engine/new_name.h"

namespace kalvimbra {

// The new base name of Repert + Nom numbered t + 1 (t + PremierNumero), its facts read now and
// its shot-date message shown now; as NouveauNom with the facts given.
NomGenere NouveauNom(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                     qint32 t);

} // namespace kalvimbra
