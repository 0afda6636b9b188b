#include "support/file_error.h"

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
    const QFileInfo info(chemin);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("lien symbolique sans cible");
    if (!info.exists())
        return info.absoluteDir().exists() ? QStringLiteral("fichier introuvable")
                                           : QStringLiteral("dossier introuvable");
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    if (fichier.error() == QFileDevice::OpenError)
        return QStringLiteral("ouverture impossible (accès refusé ou fichier verrouillé)");
    return QStringLiteral("erreur inconnue");
}

} // namespace kalvimbra
