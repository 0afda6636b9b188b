// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up check of both front ends: the data files they cannot start without.

#include "support/native_path.h"

#include <QLatin1String>
#include <QString>

#include <initializer_list>
#include <optional>

namespace kalvimbra {

// "Fichier <path> inexistant !", the path with the platform's separators.
QString MessageFichierInexistant(const CheminNatif& chemin);

// The message of the first of `noms` missing from the data folder; nothing when all are there.
// Each file is opened (FichierLecture), nothing asked of its path before: one that is there but
// cannot be read (a folder, no right to read) passes, and its reading says why.
std::optional<QString> FichierDonneesManquant(const CheminNatif& dossierDonnees,
                                              std::initializer_list<QLatin1String> noms);

} // namespace kalvimbra
