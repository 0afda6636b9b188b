// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shot date of one photo read on its own, its message shown at once. No program calls it:
// the run and the preview read the shot date with the other facts of a file (LitFaits,
// engine/new_name.h). Kept, with its tests, for its documented behaviour.

#include "engine/new_name.h"

#include <QDateTime>
#include <QString>

namespace kalvimbra {

// The shot date-time of the photo Repert + Nom as LitFaits reads it, without the clock shift and
// the options for photos without a shot date: 1 January 2000 00:00:00 when there is none, after its
// message when the stored text cannot be understood. A local time that falls into a
// daylight-saving gap gives a QDateTime that is not valid but whose date() and time() hold the
// photo's own fields.
QDateTime DateCliche(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom);
// The same reading and message, as fields: DateCliche gives QDateTime(jour, heure).
ChampsDateHeure ChampsDateCliche(const ContexteNommage& contexte, const QString& Repert,
                                 const NomNatif& Nom);

} // namespace kalvimbra
