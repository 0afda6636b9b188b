#pragma once

// The files of a folder as the file list shows them.

#include "support/native_name.h"

#include <QString>
#include <vector>

namespace kalvimbra {

// True when the name matches one of the wildcard patterns separated by ";" ("*" any run, "?" one
// character), case ignored. Blank patterns are skipped.
bool CorrespondAuFiltre(const QString& nom, const QString& filtre);

// The regular files of the folder (a link to a regular file counts) whose name matches the filter,
// hidden ones (a name beginning with ".") left out, sorted by name with case ignored. The names
// are the raw ones the system gives. `ok` is false when the folder cannot be read.
std::vector<NomNatif> ListeFichiers(const QString& dossier, const QString& filtre,
                                    bool* ok = nullptr);

} // namespace kalvimbra
