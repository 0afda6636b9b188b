// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kalvimbra-cli: the terminal front end on the rename engine. Everything but `main` lives here so
// that the tests run the program in-process, with buffers for its streams.

#include "cli/terminal.h"

#include <QStringList>

namespace kalvimbra {

// Exit statuses.
enum CodeSortie : int {
    SortieReussie = 0,   // every listed file has its new name (or the list is empty)
    SortiePartielle = 1, // at least one file kept its old name
    SortieRienFait = 2,  // bad usage, missing data file, template not precise enough, answer No
};

// The process's arguments from their exact bytes: QCoreApplication::arguments() decodes them,
// losing every byte that is not valid UTF-8 and a leading byte-order mark, so that a path could
// name another file than the user's. Each such byte is kept as U+DC80 + the byte
// (support/native_name.h) and goes back to the system as itself.
QStringList ArgumentsDepuisArgv(int argc, const char* const* argv);

// Runs the program. `arguments` are those of the process, the program's name first.
int LanceKalvimbraCli(const QStringList& arguments, Terminal& terminal);

} // namespace kalvimbra
