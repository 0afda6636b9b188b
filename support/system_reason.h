// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's error numbers as short French reasons, for report lines and messages.

#include "support/file_reading.h" // Resultat

#include <QString>

namespace kalvimbra {

// "permission refusée", "plus de place sur le disque", ...; "erreur système N" for a number
// without a text of its own.
QString RaisonSysteme(int code);

// A failed Resultat carrying the number and its reason.
Resultat EchecSysteme(int code);

} // namespace kalvimbra
