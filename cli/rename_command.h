// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/options.h"
#include "cli/terminal.h"
#include "engine/batch_rename.h"

#include <QStringList>

namespace kalvimbra {

DescriptionCommande DescriptionRenommer();

// kalvimbra-cli rename [options] DOSSIER: lists the folder as the window's file list does and runs
// the rename command on it as the window's button does. `arguments` start with the command's name.
int CommandeRenommer(const QStringList& arguments, Terminal& terminal);

// 0 when every listed file has its new name (or none was listed), 1 when one kept its old name,
// 2 when the run stopped before renaming anything.
int CodeSortieRenommage(const ResultatRenommage& resultat, std::size_t nombreFichiersListes);

} // namespace kalvimbra
