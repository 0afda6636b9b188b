#pragma once

#include "cli/options.h"
#include "cli/terminal.h"

#include <QStringList>
#include <optional>

namespace kalvimbra {

DescriptionCommande DescriptionExif();

// kalvimbra-cli exif [--tag N] [--data-dir DIR] FILE...: what the EXIF reader finds in each file.
// The exit status is the highest read status (0 read, 1 no EXIF block, 2 failure).
int CommandeExif(const QStringList& arguments, Terminal& terminal);

// A tag number written in decimal, or in hexadecimal after "0x"; nothing outside 0 to 65535.
std::optional<qint32> NumeroBalise(const QString& texte);

} // namespace kalvimbra
