// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// French reasons for a failed file operation, for the messages shown to the user.

#include "support/native_path.h"

#include <QString>

class QFileDevice;

namespace kalvimbra {

// Why `fichier` (at `chemin`) failed its last open, read or write, in a few French words:
// "fichier introuvable", "c'est un dossier", "accès refusé", "erreur d'écriture", ...
QString RaisonEchecFichier(const QFileDevice& fichier, const QString& chemin);

// The same words for a file written by its native path (EcritOctetsFichier): the step that
// failed and its errno.
enum class EtapeEcriture { Ouverture, Ecriture, MiseEnPlace };
QString RaisonEchecEcriture(EtapeEcriture etape, int code, const CheminNatif& chemin);

// "Impossible de créer le fichier <chemin> : <raison>" and "Impossible d'écrire dans le fichier
// <chemin> : <raison>", without a final point.
QString MessageCreationImpossible(const QString& chemin, const QString& raison);
QString MessageEcritureImpossible(const QString& chemin, const QString& raison);

} // namespace kalvimbra
