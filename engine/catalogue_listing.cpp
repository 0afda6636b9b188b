// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/catalogue_listing.h"

#include "engine/catalogue.h"
#include "support/error.h"
#include "support/text_file.h"

namespace kalvimbra {

// Lists the catalogue's lines for display, keeping each line that can be split whatever its kind,
// even one the compiled catalogue leaves out. A line too long to split is passed over and the
// listing goes on; only the first one sets the message.
ListeVariables ListeCatalogue(const CheminNatif& chemin) {
    ListeVariables liste;
    const LectureTexte lecture = LitFichierTexte(chemin);
    if (!lecture.ok) {
        liste.erreur = lecture.erreur;
        return liste;
    }
    liste.lu = true;
    for (qsizetype numero = 0; numero < lecture.lignes.size(); ++numero) {
        try {
            const LigneParametres ligne = DecoupeLigneParametres(lecture.lignes[numero]);
            liste.variables.push_back({ligne.jeton, ligne.description});
        } catch (const KalvimbraError&) {
            if (liste.erreur.isEmpty())
                liste.erreur = MessageLigneTropLongue(chemin.texte(), numero + 1);
        }
    }
    return liste;
}

} // namespace kalvimbra
