// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The code tables that no program converts with (the batch undo file uses TableAnsiAscii,
// support/code_tables.h). Kept, with their tests, for their documented values; each is built on
// first use and never changed afterwards.

#include "support/code_tables.h"

namespace kalvimbra {

const TableCodes& TableIdentite();    // every code to itself
const TableCodes& TableAsciiEbcdic(); // ASCII code -> EBCDIC code
const TableCodes& TableEbcdicAscii(); // the inverse permutation

} // namespace kalvimbra
