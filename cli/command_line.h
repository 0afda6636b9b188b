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

// Runs the program. `arguments` are those of the process, the program's name first.
int LanceKalvimbraCli(const QStringList& arguments, Terminal& terminal);

} // namespace kalvimbra
