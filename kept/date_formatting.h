// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One date-time written with a picture compiled for that call alone. No program calls it: the
// expansion compiles each picture once (ImageDateHeure, engine/date_picture.h) and takes the
// locale's settings once a run. Kept, with its tests, for its documented behaviour.

#include <QDateTime>
#include <QString>

namespace kalvimbra {

// Writes `dateHeure` with `motif` under the user's locale as it is now.
QString FormateDateHeure(const QDateTime& dateHeure, const QString& motif);

} // namespace kalvimbra
