// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_error.h"

#include "support/files.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

namespace kalvimbra {

QString RaisonEchecFichier(const QFileDevice& fichier, const QString& chemin) {
    switch (fichier.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("erreur de lecture");
    case QFileDevice::WriteError:
        return QStringLiteral("erreur d'écriture");
    case QFileDevice::ResourceError:
        return QStringLiteral("espace disque ou ressources insuffisants");
    case QFileDevice::PermissionsError:
        return QStringLiteral("accès refusé");
    default:
        break;
    }
    // From the exact bytes of the path, as the file was opened.
    const GenreChemin genre = GenreDuChemin(chemin);
    if (genre == GenreChemin::Absent && FichierExiste(chemin))
        return QStringLiteral("lien symbolique sans cible");
    if (genre == GenreChemin::Absent)
        return GenreDuChemin(QFileInfo(chemin).absolutePath()) == GenreChemin::Dossier
                   ? QStringLiteral("fichier introuvable")
                   : QStringLiteral("dossier introuvable");
    if (genre == GenreChemin::Dossier)
        return QStringLiteral("c'est un dossier");
    if (fichier.error() == QFileDevice::OpenError)
        return QStringLiteral("ouverture impossible (accès refusé ou fichier verrouillé)");
    return QStringLiteral("erreur inconnue");
}

QString MessageCreationImpossible(const QString& chemin, const QString& raison) {
    return QStringLiteral("Impossible de créer le fichier %1 : %2").arg(chemin, raison);
}

QString MessageEcritureImpossible(const QString& chemin, const QString& raison) {
    return QStringLiteral("Impossible d'écrire dans le fichier %1 : %2").arg(chemin, raison);
}

} // namespace kalvimbra
