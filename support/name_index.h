// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names of one folder, looked up with case ignored, so that a run never gives a file a name
// that another file of the folder already bears in another case.

#include "support/native_name.h"

#include <QByteArray>
#include <QByteArrayView>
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
//
// Its layout: each folded name once, in one buffer (a byte a character where every folded
// character is ASCII, two otherwise), an entry per folded name (where its key lies, its hash,
// how many names of the folder fold to it) and an open-addressing table of entry numbers. A
// lookup folds the name into a buffer on the stack: nothing is allocated but when a new folded
// name comes in. An entry whose count falls to zero stays, to be counted again.
class IndexNoms {
public:
    IndexNoms() = default;
    explicit IndexNoms(const std::vector<NomNatif>& noms);
    // A copy keeps the room the original was given for the names to come, so that the copy
    // of a run's index grows without moving its buffers.
    IndexNoms(const IndexNoms& autre);
    IndexNoms& operator=(const IndexNoms& autre);
    IndexNoms(IndexNoms&&) = default;
    IndexNoms& operator=(IndexNoms&&) = default;

    // True when the name, or one that differs from it only by case, is present.
    bool occupe(const NomNatif& nom) const;
    void ajoute(const NomNatif& nom);
    // Removes one occurrence of the name (or of a case variant: names are counted per folded
    // form); nothing when none is present.
    void retire(const NomNatif& nom);
    qsizetype taille() const { return taille_; }

private:
    struct Entree {
        quint32 empreinte = 0; // hash of the key
        quint32 debut = 0;     // of its key in cles_
        quint32 longueur = 0;  // of its key, in bytes
        qint32 nombre = 0;     // names of the folder that fold to it
    };

    // The entry of the key, or -1; `place` is where the table holds it, or where it would go.
    qsizetype cherche(QByteArrayView cle, quint32 empreinte, std::size_t& place) const;
    void agrandit();

    std::vector<char> cles_;      // the folded names, one after another
    std::vector<Entree> entrees_; // in the order their keys came
    std::vector<quint32> table_;  // entry number + 1; 0: a free place
    qsizetype taille_ = 0;
};

} // namespace kalvimbra
