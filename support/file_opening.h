// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file opened for reading from its exact path, the open's own failure told in French. Nothing
// is asked of the path before: the file is opened, then its status is read from the descriptor,
// so that what is judged is what was opened. Only a device, a pipe or a socket is refused before
// the open, since opening one can act on it (a tape rewinds, a writer waiting on the pipe goes
// on); a path that becomes one meanwhile is opened without waiting (non-blocking) and refused by
// the status of what opened.

#include "support/native_path.h"

#include <QFile>
#include <QString>

namespace kalvimbra {

enum class EchecOuverture {
    Aucun,
    Absent,       // nothing at the path, or a folder of it missing
    Dossier,      // a folder
    PasOrdinaire, // a device, a pipe, a socket
    Refuse,       // the system refused the open (access, too many files, ...)
};

class FichierLecture {
public:
    static FichierLecture ouvre(const CheminNatif& chemin);

    FichierLecture(FichierLecture&& autre) noexcept;
    FichierLecture& operator=(FichierLecture&& autre) noexcept;
    FichierLecture(const FichierLecture&) = delete;
    FichierLecture& operator=(const FichierLecture&) = delete;
    ~FichierLecture();

    bool ouvert() const { return fd_ >= 0; }
    int descripteur() const { return fd_; }
    qint64 taille() const { return taille_; }
    EchecOuverture echec() const { return echec_; }
    // The system's error number of the failed open; 0 when the file opened and was refused for
    // what it is (a folder, a device).
    int code() const { return code_; }
    // Why the file is not open: "fichier introuvable", "dossier introuvable" (a folder of the path
    // is missing), "lien symbolique sans cible", "c'est un dossier", "ce n'est pas un fichier
    // ordinaire", "accès refusé", or the system's reason; empty when open.
    const QString& raison() const { return raison_; }
    // Opens `fichier` for reading on the same open file (a descriptor of its own, closed with
    // `fichier`), for Qt's readers; false when this file is not open or the system refuses.
    bool ouvreAussi(QFile& fichier) const;

private:
    FichierLecture() = default;
    void ferme();

    int fd_ = -1;
    qint64 taille_ = 0;
    EchecOuverture echec_ = EchecOuverture::Aucun;
    int code_ = 0;
    QString raison_;
};

} // namespace kalvimbra
