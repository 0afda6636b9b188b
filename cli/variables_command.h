// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/options.h"
#include "cli/terminal.h"

#include <QStringList>

namespace kalvimbra {

DescriptionCommande DescriptionVariables();

// kalvimbra-cli variables [--data-dir DIR]: one line per line of Parametres.dat, the token, a
// TAB, the description as stored.
int CommandeVariables(const QStringList& arguments, Terminal& terminal);

} // namespace kalvimbra
