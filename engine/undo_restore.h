// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names of the last run put back from the folder's "Annuler renommage.sh" without a shell:
// the script is read by a strict parser of exactly the lines the program writes (anything else
// refuses before any change), then every registered rename is undone from the last to the first
// with the rename that never replaces anything, as the script itself would.

#include "engine/undo_script.h"
#include "support/file_system.h"
#include "support/native_name.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace kalvimbra {

struct ResultatRestauration {
    bool lu = false; // the script was read and accepted; otherwise `erreur`, and nothing changed
    QString erreur;
    QStringList lignes;      // one per file, in the script's words, then the closing line
    bool tousRendus = false; // every name came back (or would, in a dry run)
};

// Undoes the last run in `dossier`. With `simulation`, changes nothing and gives the lines the
// real undo would give. Both undo files are removed only when every name came back.
ResultatRestauration RestaureNoms(SystemeFichiers& systeme, const CheminNatif& dossier,
                                  bool simulation);

} // namespace kalvimbra
