#pragma once

#include "cli/options.h"
#include "cli/terminal.h"

#include <QStringList>
#include <optional>

namespace kalvimbra {

DescriptionCommande DescriptionExif();

// kalvimbra-cli exif [--tag BALISE] [-H|-h] [--data-dir DIR] FILE...: what the EXIF reader finds
// in each file. The exit status is the highest of the files' (0 read, 1 no EXIF block, 2 not
// readable, or its EXIF block damaged).
int CommandeExif(const QStringList& arguments, Terminal& terminal);

// A tag number written in decimal, or in hexadecimal after "0x"; nothing outside 0 to 65535.
std::optional<qint32> NumeroBalise(const QString& texte);

// A tag given by its number (NumeroBalise) or by its name in the reader's catalogue, case
// ignored ("DateTimeOriginal", "datetimeoriginal").
std::optional<qint32> BaliseDonnee(const QString& texte);

} // namespace kalvimbra
