// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a rename must never change: the contents of a folder's files, whatever names they bear.
// A snapshot is the multiset of the contents (names aside), so that "before" and "after" compare
// equal exactly when no file was lost, duplicated or altered.

#include "common/disk_fixtures.h"

#include <QByteArray>
#include <QString>
#include <set>

namespace kalvimbra::test {

// The contents of every entry of the folder except the names in `ignores` (the undo files, for
// instance); folders and links count by their description ("[dossier]", "[lien] target").
inline std::multiset<QByteArray> ContenusDuDossier(const QString& dossier,
                                                   const std::set<QByteArray>& ignores = {}) {
    std::multiset<QByteArray> contenus;
    for (const auto& [nom, contenu] : EtatDossier(dossier)) {
        if (!ignores.contains(nom))
            contenus.insert(contenu);
    }
    return contenus;
}

// The names of the folder (raw bytes), the ignored ones left out.
inline std::set<QByteArray> NomsDuDossierSur(const QString& dossier,
                                             const std::set<QByteArray>& ignores = {}) {
    std::set<QByteArray> noms;
    for (const auto& entree : EtatDossier(dossier)) {
        if (!ignores.contains(entree.first))
            noms.insert(entree.first);
    }
    return noms;
}

// Removes every entry of the folder by its raw name (QDir cannot see names that are not valid
// UTF-8), so that a QTemporaryDir can go; folders below are emptied first.
inline void VideDossier(const QString& dossier) {
    for (const auto& [nom, contenu] : EtatDossier(dossier)) {
        const QByteArray chemin = CheminOctets(dossier, nom);
        if (contenu == "[dossier]") {
            VideDossier(QFile::decodeName(chemin));
            rmdir(chemin.constData());
        } else {
            unlink(chemin.constData());
        }
    }
}

} // namespace kalvimbra::test
