// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two ends of a rename run (engine/batch_rename): before it, its questions and the hold on
// the undo files; after it, where the folder is now, the undo files finished and the message
// that closes the run.

#include "engine/batch_rename.h"
#include "engine/dialogs.h"
#include "engine/undo_files.h"
#include "support/file_system.h"

namespace kalvimbra {

// The questions and the hold on the undo files; false when the run must not start.
bool PrepareRenommage(const DemandeRenommage& demande, Dialogues& dialogues,
                      SystemeFichiers& systeme, FichiersAnnulation& annulation);

// The end of the run: where the folder is now (`dossierTenu`: the folder held for the run, when
// the file system holds it), the result given to `progression`, the undo files finished, and the
// closing message.
void TermineRenommage(const DemandeRenommage& demande, const DossierTenu* dossierTenu,
                      FichiersAnnulation& annulation, ResultatRenommage& resultat,
                      Progression& progression, Dialogues& dialogues);

} // namespace kalvimbra
