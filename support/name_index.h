// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names of one folder, looked up with case ignored, so that a run never gives a file a name
// that another file of the folder already bears in another case.

#include "support/native_name.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace kalvimbra {

// True when the name is one plain name of a folder: not empty, not "." or "..", without a path
// separator ("/", and on Windows "\" and ":") and without a NUL byte. Anything else must never
// be used as a path.
bool EstNomSimple(const NomNatif& nom);

// A multiset of a folder's names, compared with case ignored (MajusculesSimples). A name that is
// not valid UTF-8 is compared by its bytes, with the valid parts of it case-folded, so that two
// such names never collide merely because both show as U+FFFD.
class IndexNoms {
public:
    IndexNoms() = default;
    explicit IndexNoms(const std::vector<NomNatif>& noms);

    // True when the name, or one that differs from it only by case, is present.
    bool occupe(const NomNatif& nom) const;
    void ajoute(const NomNatif& nom);
    // Removes one occurrence of the name (or of a case variant: names are counted per folded
    // form); nothing when none is present.
    void retire(const NomNatif& nom);
    qsizetype taille() const { return taille_; }

private:
    QHash<QString, int> noms_; // folded text -> count
    qsizetype taille_ = 0;
};

} // namespace kalvimbra
