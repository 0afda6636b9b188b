#pragma once

// The report list of the rename: each line can be read whole, through the horizontal scroll bar
// and as the line's tooltip.

#include <QStringList>

class QListWidget;

namespace kalvimbra {

void RemplitRapport(QListWidget& liste, const QStringList& lignes);

} // namespace kalvimbra
