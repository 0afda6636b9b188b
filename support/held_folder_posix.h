// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The POSIX side of SystemeFichiers::tiensDossier: a run's folder held by one descriptor, and
// where that folder is now.

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "support/file_system.h"

#include <QString>
#include <functional>
#include <memory>

namespace kalvimbra::posix {

// The hold of the folder open at `fd`, opened by the path `chemin`; `lache` runs when the hold
// ends and closes `fd`.
std::unique_ptr<DossierTenu> NouveauDossierTenu(int fd, CheminNatif chemin,
                                                std::function<void()> lache);

// Where the folder open at `fd`, opened by the path `chemin`, is now (DossierTenu::cheminActuel).
CheminNatif CheminActuelDuDossier(int fd, const CheminNatif& chemin);

} // namespace kalvimbra::posix

#endif
