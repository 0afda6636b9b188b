// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop's side of the document launcher: QDesktopServices for documents and addresses,
// QProcess for programs.

#include "support/launcher.h"

namespace kalvimbra {

SystemeLancement& SystemeLancementBureau();

} // namespace kalvimbra
