// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/system_reason.h"

#include <cerrno>

namespace kalvimbra {

// Maps an errno value to a fixed French phrase through one switch, and EchecSysteme pairs that
// phrase with the number it came from. Numbers with the same meaning for the user share a phrase.
// Nothing here reads errno itself, so the caller must save the value before another call changes
// it.
QString RaisonSysteme(int code) {
    switch (code) {
    case EACCES:
        return QStringLiteral("permission refusée");
    case EPERM:
        return QStringLiteral("opération non permise");
    case EROFS:
        return QStringLiteral("système de fichiers en lecture seule");
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
#ifdef EDQUOT
    // Guarded because not every platform defines this number; without the guard the file would not
    // compile there.
    case EDQUOT:
        return QStringLiteral("quota de disque dépassé");
#endif
    case EEXIST:
        return QStringLiteral("le nom est déjà pris");
    case ENOTEMPTY:
        return QStringLiteral("le dossier n'est pas vide");
    case ENOENT:
        return QStringLiteral("fichier introuvable");
    case ENAMETOOLONG:
        return QStringLiteral("nom trop long");
    case EBUSY:
        return QStringLiteral("fichier occupé");
    case ETXTBSY:
        return QStringLiteral("programme en cours d'exécution");
    case EXDEV:
        return QStringLiteral("les deux noms ne sont pas sur le même système de fichiers");
    case EINVAL:
        return QStringLiteral("nom de fichier invalide");
    case EILSEQ:
        return QStringLiteral("caractère refusé par le système de fichiers");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie");
    case EMLINK:
        return QStringLiteral("trop de liens vers ce fichier");
    case ENOTDIR:
        return QStringLiteral("ce n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques");
    case EFBIG:
        return QStringLiteral("fichier trop grand");
    // On Linux both names have the same value, so a second label for ENOTSUP would be a duplicate
    // case and an error.
    case EOPNOTSUPP: // ENOTSUP on Linux
        return QStringLiteral("opération non prise en charge par le système de fichiers");
#ifdef ESTALE
    case ESTALE:
        return QStringLiteral("fichier réseau périmé");
#endif
    case ENOTCONN:
        return QStringLiteral("système de fichiers déconnecté");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("périphérique introuvable");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    // EWOULDBLOCK is the same number on Linux and gets this text too.
    case EAGAIN:
        return QStringLiteral("ressource momentanément indisponible");
    case EINTR:
        return QStringLiteral("opération interrompue");
    case ECANCELED:
        return QStringLiteral("opération annulée");
    case EBADF:
        return QStringLiteral("descripteur de fichier invalide");
    default:
        // The number stays visible so that an unlisted error can still be looked up: 9999 gives
        // "erreur système 9999". 0 has no case and ends here too.
        return QStringLiteral("erreur système %1").arg(code);
    }
}

// The code is not tested, so call this only after a failure.
Resultat EchecSysteme(int code) {
    return {code, RaisonSysteme(code)};
}

} // namespace kalvimbra
