// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Proof that a file has not changed since it was read, for the window's preview, which shows its
// last picture again without decoding it while the file is provably the same. (The engine keeps
// no such cache: a run reads its data files once, at its start.)

#include <QString>
#include <QtGlobal>

namespace kalvimbra {

// What one stat tells of a file. `existe`: a regular file is there. `ok`: the facts below were
// given (false where the platform gives none: such a file is read again at every use).
struct EtatFichier {
    bool existe = false;
    bool ok = false;
    qint64 taille = 0;
    qint64 modificationNs = 0; // nanoseconds since 1970, UTC
    qint64 changementNs = 0;   // status change (ctime), which no tool can set back
    quint64 inode = 0;
    quint64 peripherique = 0;
    bool operator==(const EtatFichier&) const = default;
};
EtatFichier EtatDuFichier(const QString& chemin);

qint64 MaintenantNs(); // the wall clock, nanoseconds since 1970, UTC

// A file changed this shortly before it was looked at may change again within the same tick of
// the file system's clock (FAT keeps times to 2 s), with the same size: what was read of it then
// proves nothing later.
constexpr qint64 kDelaiDouteNs = 2'000'000'000;

// The state `etat`, taken at `maintenant` before the file was read, can prove later that the file
// is unchanged: the facts are there and the last change is older than the doubt.
bool EtatProbant(const EtatFichier& etat, qint64 maintenant);

} // namespace kalvimbra
