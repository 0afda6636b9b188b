// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept/shot_date_reading.h"

namespace kalvimbra {

QDateTime DateCliche(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom) {
    const ChampsDateHeure champs = ChampsDateCliche(contexte, Repert, Nom);
    return QDateTime(champs.jour, champs.heure);
}

ChampsDateHeure ChampsDateCliche(const ContexteNommage& contexte, const QString& Repert,
                                 const NomNatif& Nom) {
    // The date as read, whatever the settings make of it in a run.
    ContexteNommage tel = contexte;
    tel.modele.reglages.DecalageCliche = 0;
    tel.modele.reglages.SansDate = PhotosSansDate::An2000;
    const FaitsLus faits = LitFaits(tel, CheminNatif::depuisTexte(Repert), Nom);
    if (!faits.message.isEmpty() && contexte.dialogues)
        contexte.dialogues->affiche(faits.message, IconeMessage::Aucune);
    return faits.cliche;
}

} // namespace kalvimbra
