// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mouse wheel over a box changes it only when the box has the focus, and no longer gives it
// the focus: scrolling over the window never replaces a typed template or the sort order.

class QWidget;

namespace kalvimbra {

void MoletteSeulementAvecFocus(QWidget* controle);

} // namespace kalvimbra
