// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/options.h"
#include "cli/terminal.h"
#include "exif/exif_tags.h" // NumeroBalise, BaliseDonnee

#include <QStringList>
#include <optional>

namespace kalvimbra {

DescriptionCommande DescriptionExif();

// kalvimbra-cli exif [--tag BALISE] [-H|-h] [--data-dir DIR] FILE...: what the EXIF reader finds
// in each file. The exit status is the highest of the files' (0 read, 1 no EXIF block, 2 not
// readable, or its EXIF block damaged).
int CommandeExif(const QStringList& arguments, Terminal& terminal);

} // namespace kalvimbra
