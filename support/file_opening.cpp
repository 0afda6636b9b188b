// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_opening.h"

#include "support/system_reason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace kalvimbra {

namespace {

// A device, a pipe or a socket: opening one can act on it (a tape rewinds, a writer waiting on
// the pipe goes on), so it is refused before the open.
bool EstRefuseAvantOuverture(mode_t mode) {
    // A folder passes, so that ouvre can open it and report it as a folder from its descriptor.
    return !S_ISREG(mode) && !S_ISDIR(mode);
}

// Why an open that found nothing failed, from what is there now: told after the failure, never
// in place of the open.
QString RaisonAbsence(const CheminNatif& chemin, bool& absent) {
    struct stat etat {};
    // lstat does not follow a link: when it succeeds after the failed open, the name itself is
    // there, `absent` stays false and the caller keeps Refuse.
    absent = ::lstat(chemin.natif(), &etat) != 0;
    if (!absent)
        return QStringLiteral("lien symbolique sans cible");
    const CheminNatif parent = chemin.dossierParent();
    // Without a parent folder in the path, the name is relative to the current folder.
    const char* dossier = parent.estVide() ? "." : parent.natif();
    return ::stat(dossier, &etat) == 0 && S_ISDIR(etat.st_mode)
               ? QStringLiteral("fichier introuvable")
               : QStringLiteral("dossier introuvable");
}

} // namespace

FichierLecture FichierLecture::ouvre(const CheminNatif& chemin) {
    FichierLecture fichier;
    struct stat etat {};
    // A stat that fails is not reported here: the open below is still tried, and its own error
    // gives the reason.
    if (::stat(chemin.natif(), &etat) == 0 && EstRefuseAvantOuverture(etat.st_mode)) {
        fichier.echec_ = EchecOuverture::PasOrdinaire;
        fichier.raison_ = QStringLiteral("ce n'est pas un fichier ordinaire");
        return fichier;
    }
    // O_NONBLOCK keeps a pipe without a writer from blocking the open, O_NOCTTY keeps a terminal
    // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs
    // started later.
    const int fd = ::open(chemin.natif(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved first, because the calls made to find the reason can change it.
        fichier.code_ = errno;
        fichier.echec_ = EchecOuverture::Refuse;
        if (fichier.code_ == EACCES || fichier.code_ == EPERM) {
            fichier.raison_ = QStringLiteral("accès refusé");
        } else if (fichier.code_ == ENOENT || fichier.code_ == ENOTDIR || fichier.code_ == ELOOP) {
            // For a/b.txt where a is a regular file, the open gives ENOTDIR, lstat fails too, and
            // a is no folder: the result is Absent with "dossier introuvable".
            bool absent = false;
            fichier.raison_ = RaisonAbsence(chemin, absent);
            if (absent)
                fichier.echec_ = EchecOuverture::Absent;
        } else {
            fichier.raison_ = RaisonSysteme(fichier.code_);
        }
        return fichier;
    }
    // Stored before the checks, so that ferme below closes the descriptor whichever of them
    // refuses the file.
    fichier.fd_ = fd;
    if (::fstat(fd, &etat) != 0) {
        fichier.code_ = errno;
        fichier.echec_ = EchecOuverture::Refuse;
        fichier.raison_ = RaisonSysteme(fichier.code_);
    } else if (S_ISDIR(etat.st_mode)) {
        fichier.echec_ = EchecOuverture::Dossier;
        fichier.raison_ = QStringLiteral("c'est un dossier");
    } else if (!S_ISREG(etat.st_mode)) {
        fichier.echec_ = EchecOuverture::PasOrdinaire;
        fichier.raison_ = QStringLiteral("ce n'est pas un fichier ordinaire");
    } else {
        fichier.taille_ = etat.st_size;
        return fichier;
    }
    // Closing resets only the descriptor: ouvert() becomes false, while the failure and its reason
    // stay readable.
    fichier.ferme();
    return fichier;
}

bool FichierLecture::ouvreAussi(QFile& fichier) const {
    if (fd_ < 0)
        return false;
    // A plain dup would lose the close-on-exec flag. The copy shares its read position with fd_,
    // as duplicated descriptors do.
    const int copie = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copie < 0)
        return false;
    // AutoCloseHandle hands the copy to `fichier` only if this open succeeds; otherwise it is
    // closed here.
    if (!fichier.open(copie, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(copie);
        return false;
    }
    return true;
}

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
FichierLecture::FichierLecture(FichierLecture&& autre) noexcept
    : fd_(std::exchange(autre.fd_, -1)), taille_(autre.taille_), echec_(autre.echec_),
      code_(autre.code_), raison_(std::move(autre.raison_)) {}

FichierLecture& FichierLecture::operator=(FichierLecture&& autre) noexcept {
    // Assigning an object to itself would otherwise close the descriptor it is meant to keep.
    if (this != &autre) {
        ferme();
        fd_ = std::exchange(autre.fd_, -1);
        taille_ = autre.taille_;
        echec_ = autre.echec_;
        code_ = autre.code_;
        raison_ = std::move(autre.raison_);
    }
    return *this;
}

FichierLecture::~FichierLecture() {
    ferme();
}

void FichierLecture::ferme() {
    if (fd_ >= 0)
        ::close(fd_);
    // The reset makes a second call harmless, as when the destructor follows a refused open.
    fd_ = -1;
}

} // namespace kalvimbra
