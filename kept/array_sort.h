// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick sort of an array of texts. No program calls it: the rename run orders its files with
// a stable sort of their keys. Kept, with its tests, for its documented behaviour.

#include <QStringList>

namespace kalvimbra {

// Sorts tableau[premier..dernier] in place, comparing upper-cased forms ordinally. Not stable:
// texts whose upper-cased forms are equal are never exchanged. A non-empty range outside the
// array raises KalvimbraError. The stack depth stays below log2 of the count.
void TriRapideTableau(QStringList& tableau, qint32 premier, qint32 dernier, bool croissant);

} // namespace kalvimbra
