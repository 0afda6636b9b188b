// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The variable catalogue as both front ends list it for the user: the window's variables list
// (List2, with the description in Label1(2)) and kalvimbra-cli variables.

#include "support/native_path.h"

#include <QString>
#include <vector>

namespace kalvimbra {

// One line of Parametres.dat: field 3, the text to write in a template, and field 2, its
// description as stored ("#" marks a new paragraph).
struct VariableListee {
    QString jeton;
    QString description;
};

struct ListeVariables {
    bool lu = false;                       // false: the file could not be read at all
    std::vector<VariableListee> variables; // every readable line, in file order
    QString erreur; // empty when every line was read; otherwise the one message to show, the
                    // rename's own for the same file
};

ListeVariables ListeCatalogue(const CheminNatif& chemin);

} // namespace kalvimbra
