// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/options.h"
#include "cli/terminal.h"

#include <QStringList>

namespace kalvimbra {

DescriptionCommande DescriptionAnnuler();

// kalvimbra-cli undo [-n] DOSSIER: puts back the names of the folder's last run from its
// "Annuler renommage.sh", without running a shell. `arguments` start with the command's name.
int CommandeAnnuler(const QStringList& arguments, Terminal& terminal);

} // namespace kalvimbra
