// SPDX-License-Identifier: GPL-3.0-or-later
// A name held under flock. The lock is on the file (its inode), so every process must reach it
// by the same name and check, once it holds the lock, that the name still leads to that file.
// A held file is emptied in place, so that the name leads to the locked file at every instant;
// a new one is locked right after its exclusive creation, and a process that reaches it in that
// instant and locks it first wins, the creator giving up.

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "support/held_file_posix.h"

#include "support/name_index.h"
#include "support/system_reason.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra::posix {

namespace {

bool MemeFichier(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the file system has no locks, the run goes on unlocked, as it did before locks.
bool VerrouNonPrisEnCharge(int erreur) {
    return erreur == ENOLCK || erreur == EOPNOTSUPP || erreur == ENOSYS || erreur == EINVAL;
}

Resultat TenuParUnAutre() {
    return {EWOULDBLOCK, QStringLiteral("un autre programme tient ce fichier")};
}

// What is at the name when it is not a regular file, as a reason.
Resultat GenreRefuse(const struct stat& etat) {
    if (S_ISDIR(etat.st_mode))
        return {EISDIR, QStringLiteral("un dossier porte ce nom")};
    if (S_ISLNK(etat.st_mode))
        return {EEXIST, QStringLiteral("un lien symbolique porte ce nom")};
    return {EEXIST, QStringLiteral("un fichier spécial porte ce nom")};
}

// 0 once locked (or where locks do not exist), else the error number.
int Verrouille(int fd, bool exclusif) {
    if (flock(fd, (exclusif ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return 0;
    return VerrouNonPrisEnCharge(errno) ? 0 : errno;
}

bool NomMeneA(int dossierFd, const QByteArray& nom, int fd) {
    struct stat aNom, ouvert;
    return fstatat(dossierFd, nom.constData(), &aNom, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &ouvert) == 0 && MemeFichier(aNom, ouvert);
}

class FichierTenuPosix final : public FichierTenu {
public:
    FichierTenuPosix(int dossierFd, QByteArray nom, int fd, bool exclusif, bool ecriture)
        : dossierFd_(dossierFd), nom_(std::move(nom)), fd_(fd), present_(fd >= 0),
          exclusif_(exclusif), ecriture_(ecriture) {}
    ~FichierTenuPosix() override {
        if (fd_ >= 0)
            close(fd_);
        close(dossierFd_);
    }

    bool present() const override { return present_; }

    QByteArray lit(qsizetype taille) override {
        struct stat etat;
        if (fd_ < 0 || fstat(fd_, &etat) != 0)
            return {};
        QByteArray octets(qsizetype(std::min<off_t>(etat.st_size, taille)), Qt::Uninitialized);
        qsizetype lus = 0;
        while (lus < octets.size()) {
            const ssize_t n = pread(fd_, octets.data() + lus, size_t(octets.size() - lus), lus);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            lus += n;
        }
        octets.truncate(lus);
        return octets;
    }

    std::unique_ptr<FichierAjout> vide(bool executable, Resultat& erreur) override {
        erreur = Resultat::succes();
        if (fd_ >= 0 && NomMeneA(dossierFd_, nom_, fd_)) {
            struct stat etat;
            if (fstat(fd_, &etat) != 0)
                return echec(erreur, EchecSysteme(errno));
            // A file with other names (hard links) is never emptied: only this name goes.
            if (ecriture_ && etat.st_nlink == 1)
                return videEnPlace(etat, executable, erreur);
            if (unlinkat(dossierFd_, nom_.constData(), 0) != 0)
                return echec(erreur, EchecSysteme(errno));
        }
        return creeNouveau(executable, erreur);
    }

    std::unique_ptr<FichierAjout> prolonge(Resultat& erreur) override {
        erreur = Resultat::succes();
        struct stat etat;
        if (fd_ < 0 || !ecriture_ || !NomMeneA(dossierFd_, nom_, fd_))
            return echec(erreur, EchecSysteme(EBADF));
        if (fstat(fd_, &etat) != 0)
            return echec(erreur, EchecSysteme(errno));
        const int copie = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (copie < 0)
            return echec(erreur, EchecSysteme(errno));
        return NouveauFichierAjout(copie, etat.st_size);
    }

private:
    std::unique_ptr<FichierAjout> echec(Resultat& erreur, Resultat cause) {
        erreur = std::move(cause);
        return nullptr;
    }

    std::unique_ptr<FichierAjout> ajoutSurTenu(Resultat& erreur) {
        const int copie = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (copie < 0)
            return echec(erreur, EchecSysteme(errno));
        return NouveauFichierAjout(copie);
    }

    std::unique_ptr<FichierAjout> videEnPlace(const struct stat& etat, bool executable,
                                              Resultat& erreur) {
        if (ftruncate(fd_, 0) != 0)
            return echec(erreur, EchecSysteme(errno));
        // Executable by whoever may read it, as a new script would be under the usual umask.
        const mode_t droits = etat.st_mode & 07777;
        if (executable && fchmod(fd_, droits | ((droits & 0444) >> 2)) != 0)
            return echec(erreur, EchecSysteme(errno));
        return ajoutSurTenu(erreur);
    }

    std::unique_ptr<FichierAjout> creeNouveau(bool executable, Resultat& erreur) {
        const int fd =
            openat(dossierFd_, nom_.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC,
                   executable ? 0755 : 0644);
        if (fd < 0) {
            if (errno != EEXIST)
                return echec(erreur, EchecSysteme(errno));
            // Made by someone else since it was taken: held by another run, or not ours to empty.
            Resultat occupe;
            const auto autre = TiensFichierDans(dossierFd_, nom_, false, occupe);
            return echec(erreur, occupe.code == EWOULDBLOCK ? occupe : EchecSysteme(EEXIST));
        }
        if (const int verrou = Verrouille(fd, exclusif_); verrou != 0) {
            close(fd);
            return echec(erreur, verrou == EWOULDBLOCK ? TenuParUnAutre() : EchecSysteme(verrou));
        }
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
        ecriture_ = true;
        return ajoutSurTenu(erreur);
    }

    int dossierFd_;
    QByteArray nom_;
    int fd_;
    const bool present_;
    bool exclusif_;
    bool ecriture_;
};

// The regular file at the name, opened without following a link and without waiting on a FIFO
// (only a regular file is opened at all); -1 with `erreur` set, or -1 alone when nothing is there.
int OuvreFichierRegulier(int dossierFd, const QByteArray& nom, bool ecriture, Resultat& erreur) {
    struct stat etat;
    if (fstatat(dossierFd, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            erreur = EchecSysteme(errno);
        return -1;
    }
    if (!S_ISREG(etat.st_mode)) {
        erreur = GenreRefuse(etat);
        return -1;
    }
    const int drapeaux = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = openat(dossierFd, nom.constData(), (ecriture ? O_RDWR : O_RDONLY) | drapeaux);
    if (fd < 0 && errno != ENOENT)
        erreur = EchecSysteme(errno);
    return fd;
}

} // namespace

std::unique_ptr<FichierTenu> TiensFichierDans(int dossierFd, const QByteArray& nom, bool exclusif,
                                              Resultat& erreur) {
    erreur = Resultat::succes();
    if (!EstNomSimple({nom})) {
        erreur = EchecSysteme(EINVAL);
        return nullptr;
    }
    const int dossier = fcntl(dossierFd, F_DUPFD_CLOEXEC, 0);
    if (dossier < 0) {
        erreur = EchecSysteme(errno);
        return nullptr;
    }
    // A few tries: the name may be removed or replaced between the look and the lock.
    for (int essai = 0; essai < 8; ++essai) {
        bool ecriture = exclusif;
        int fd = OuvreFichierRegulier(dossier, nom, ecriture, erreur);
        if (fd < 0 && ecriture && (erreur.code == EACCES || erreur.code == EROFS)) {
            ecriture = false;
            erreur = Resultat::succes();
            fd = OuvreFichierRegulier(dossier, nom, false, erreur);
        }
        if (!erreur.ok())
            break;
        if (fd < 0)
            return std::make_unique<FichierTenuPosix>(dossier, nom, -1, exclusif, false);
        if (const int verrou = Verrouille(fd, exclusif); verrou != 0) {
            close(fd);
            erreur = verrou == EWOULDBLOCK ? TenuParUnAutre() : EchecSysteme(verrou);
            break;
        }
        if (NomMeneA(dossier, nom, fd))
            return std::make_unique<FichierTenuPosix>(dossier, nom, fd, exclusif, ecriture);
        close(fd);
    }
    if (erreur.ok())
        erreur = TenuParUnAutre();
    close(dossier);
    return nullptr;
}

} // namespace kalvimbra::posix

#endif
