// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The POSIX side of SystemeFichiers::tiensFichier: a name of an open folder held under flock.

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "support/file_system.h"

#include <QByteArray>
#include <memory>

namespace kalvimbra::posix {

// `dossierFd` stays the caller's; the held file keeps a descriptor of its own on the folder.
std::unique_ptr<FichierTenu> TiensFichierDans(int dossierFd, const QByteArray& nom, bool exclusif,
                                              Resultat& erreur);

// A file opened for appending from its start, owning `fd`.
std::unique_ptr<FichierAjout> NouveauFichierAjout(int fd, qint64 fin = 0);

} // namespace kalvimbra::posix

#endif
