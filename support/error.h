// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace kalvimbra {

// The one exception type of the project. The support routines raise it for the faults that their
// callers must handle:
// - invalid arguments of the text helpers: a negative field number (ExtraitChamp), a 16-bit
// overflow
//   (a text beyond 32,767 characters in ExtraitChamp), an empty fill text when filling is needed
//   (CompleteAGauche);
// - file operations that let their failure reach the caller: EcritLigneFichier in append mode,
//   EcritTexteA, InsereTexteFichier, and CopiePartieFichier when its source cannot be opened;
// - LanceFichier, for a program that cannot be started.
// what() is a French message fit to be shown to the user.
class KalvimbraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kalvimbra
