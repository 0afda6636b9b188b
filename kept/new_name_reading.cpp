// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/new_name_reading.h"

namespace kalvimbra {

// Reads the file's facts with LitFaits during the call and hands them to the NouveauNom that takes
// them ready-made.
NomGenere NouveauNom(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                     qint32 t) {
    return NouveauNom(contexte, Repert, Nom, t,
                      LitFaits(contexte, CheminNatif::depuisTexte(Repert), Nom));
}

} // namespace kalvimbra
