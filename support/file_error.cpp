// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_error.h"

#include "support/files.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>

namespace kalvimbra {

namespace {

// What the path tells of a failure that its error does not name, `dossier` being the folder that
// holds it; `ouverture` when it was the open that failed.
QString RaisonSelonLeChemin(const CheminNatif& chemin, const CheminNatif& dossier, bool ouverture) {
    const GenreChemin genre = GenreDuChemin(chemin);
    // This test must come before the plain absent case, which would report a link without target
    // as a file not found.
    if (genre == GenreChemin::Absent && FichierExiste(chemin))
        return QStringLiteral("lien symbolique sans cible");
    // Nothing is at the path: its folder tells whether the file alone is missing or the folder
    // too.
    if (genre == GenreChemin::Absent)
        return GenreDuChemin(dossier) == GenreChemin::Dossier
                   ? QStringLiteral("fichier introuvable")
                   : QStringLiteral("dossier introuvable");
    if (genre == GenreChemin::Dossier)
        return QStringLiteral("c'est un dossier");
    // Something other than a folder is there, so a failed open is put down to access or a lock.
    if (ouverture)
        return QStringLiteral("ouverture impossible (accès refusé ou fichier verrouillé)");
    return QStringLiteral("erreur inconnue");
}

} // namespace

QString RaisonEchecFichier(const QFileDevice& fichier, const QString& chemin) {
    // Errors that name their cause are answered at once. The others, OpenError among them, fall
    // through to an examination of the path.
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
    return RaisonSelonLeChemin(CheminNatif::depuisTexte(chemin),
                               CheminNatif::depuisTexte(QFileInfo(chemin).absolutePath()),
                               fichier.error() == QFileDevice::OpenError);
}

QString RaisonEchecEcriture(EtapeEcriture etape, int code, const CheminNatif& chemin) {
    // The error number serves only for a failed write, where a full disk is told apart. The other
    // two steps are explained from the path, and only Ouverture can give the reason "ouverture
    // impossible".
    if (etape == EtapeEcriture::Ecriture)
        return code == ENOSPC ? QStringLiteral("espace disque ou ressources insuffisants")
                              : QStringLiteral("erreur d'écriture");
    // When the path gives no parent folder, the current folder is examined in its place, so that a
    // missing file is not blamed on its folder.
    const CheminNatif dossier = chemin.dossierParent();
    return RaisonSelonLeChemin(chemin, dossier.estVide() ? CheminNatif::depuisTexte(u".") : dossier,
                               etape == EtapeEcriture::Ouverture);
}

QString MessageCreationImpossible(const QString& chemin, const QString& raison) {
    // Both values go in one arg call, which replaces the markers in a single pass: a "%2" inside
    // the path stays as it is. The next message relies on the same.
    return QStringLiteral("Impossible de créer le fichier %1 : %2").arg(chemin, raison);
}

QString MessageEcritureImpossible(const QString& chemin, const QString& raison) {
    return QStringLiteral("Impossible d'écrire dans le fichier %1 : %2").arg(chemin, raison);
}

} // namespace kalvimbra
