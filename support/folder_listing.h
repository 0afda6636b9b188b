// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of a folder as the file list shows them.

#include "support/native_name.h"
#include "support/native_path.h"

#include <QString>
#include <vector>

namespace kalvimbra {

// A filter read once, for matching many names: one of the wildcard patterns separated by ";"
// ("*" any run, "?" one character), case ignored; blank patterns are skipped. A filter without
// any pattern (empty or blanks and ";" only) matches every name, as "*" would: the Windows file
// list treats an empty pattern as "*.*". Matching takes at most name length times pattern length
// steps.
class FiltreFichiers {
public:
    explicit FiltreFichiers(const QString& filtre);
    // For a name already upper-cased with MajusculesSimples, as the listing folds it.
    bool correspondNomPlie(QStringView nomPlie) const;

private:
    std::vector<QString> motifs_; // upper-cased, trimmed, none empty
};

// The regular files of the folder (a link to a regular file counts) whose name matches the filter,
// hidden ones (a name beginning with ".") left out, sorted by name with case ignored. The names
// are the raw ones the system gives. `ok` is false when the folder cannot be read, and `raison`
// then says why ("permission refusée", ...).
std::vector<NomNatif> ListeFichiers(const CheminNatif& dossier, const QString& filtre,
                                    bool* ok = nullptr, QString* raison = nullptr);

// The subfolders of the folder (a link to a folder counts), hidden ones left out, sorted by name
// with case ignored, as raw names; `ok` and `raison` as for ListeFichiers.
std::vector<NomNatif> ListeSousDossiers(const CheminNatif& dossier, bool* ok = nullptr,
                                        QString* raison = nullptr);

} // namespace kalvimbra
