// SPDX-License-Identifier: GPL-3.0-or-later
// SystemeFichiersLocal on POSIX systems. Every operation is a *at() call on one open descriptor of
// the folder, so a run works on one folder even if its path is changed meanwhile; a name is only
// ever used as a name inside that folder.

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "support/file_system_posix.h"

#include "support/folder_entries_posix.h"
#include "support/held_file_posix.h"
#include "support/held_folder_posix.h"
#include "support/local_time_rules.h"
#include "support/name_index.h"
#include "support/system_reason.h"
#include "support/text_file.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra {

namespace posix {

namespace {

bool MemeFichier(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 0, or -1 with errno set; EINVAL where the file system (or the system) lacks the exclusive rename.
int RenommeExclusif(int dossierFd, const char* ancien, const char* nouveau) {
#if defined(Q_OS_LINUX)
    const int retour = renameat2(dossierFd, ancien, dossierFd, nouveau, RENAME_NOREPLACE);
    if (retour != 0 && errno == ENOSYS)
        errno = EINVAL;
    return retour;
#elif defined(Q_OS_DARWIN)
    return renameatx_np(dossierFd, ancien, dossierFd, nouveau, RENAME_EXCL);
#else
    (void)dossierFd, (void)ancien, (void)nouveau;
    errno = EINVAL;
    return -1;
#endif
}

int SupprimeNom(const OptionsRenommage& options, int dossierFd, const char* nom) {
    return options.supprimeNom ? options.supprimeNom(dossierFd, nom) : unlinkat(dossierFd, nom, 0);
}

bool EstMemeFichier(int dossierFd, const char* nom1, const char* nom2) {
    struct stat etat1, etat2;
    return fstatat(dossierFd, nom1, &etat1, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(dossierFd, nom2, &etat2, AT_SYMLINK_NOFOLLOW) == 0 && MemeFichier(etat1, etat2);
}

// The link fails with EEXIST when the new name is taken, atomically. `refuse` tells that the file
// system allows no hard link here.
Resultat LiePuisSupprime(int dossierFd, const char* ancien, const char* nouveau,
                         const OptionsRenommage& options, bool& refuse) {
    if (linkat(dossierFd, ancien, dossierFd, nouveau, 0) != 0) {
        refuse = errno == EPERM || errno == EOPNOTSUPP || errno == ENOTSUP;
        return EchecSysteme(errno);
    }
    if (SupprimeNom(options, dossierFd, ancien) == 0)
        return Resultat::succes();
    const int erreur = errno;
    // Undo the link, so that the file keeps one name; only while the new name is still this file.
    if (EstMemeFichier(dossierFd, ancien, nouveau) && SupprimeNom(options, dossierFd, nouveau) == 0)
        return EchecSysteme(erreur);
    return {erreur,
            RaisonSysteme(erreur) + QStringLiteral(" (le fichier porte maintenant les deux noms)")};
}

// The reservation stays open until the rename is done: its inode number cannot be reused
// meanwhile, so the identity check below cannot be fooled by a recycled number.
Resultat RenommeSurReservation(int dossierFd, const char* ancien, const char* nouveau,
                               const OptionsRenommage& options) {
    if (options.avantReservation && !options.avantReservation())
        return EchecSysteme(ECANCELED);
    const int reservation =
        openat(dossierFd, nouveau, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (reservation < 0)
        return EchecSysteme(errno);
    struct stat etatReservation;
    if (fstat(reservation, &etatReservation) != 0) {
        // Without its identity the reservation cannot be checked later; it was made an instant
        // ago by the exclusive create, so it is ours to remove now.
        const int erreur = errno;
        SupprimeNom(options, dossierFd, nouveau);
        close(reservation);
        return EchecSysteme(erreur);
    }
    if (options.avantRenommageSurReservation)
        options.avantRenommageSurReservation();
    // Whatever took the place of the reservation in the meantime is not ours to replace.
    const auto reservationEnPlace = [&] {
        struct stat present;
        return fstatat(dossierFd, nouveau, &present, AT_SYMLINK_NOFOLLOW) == 0 &&
               MemeFichier(present, etatReservation);
    };
    int erreur = 0;
    if (!reservationEnPlace()) {
        erreur = EEXIST;
    } else if (renameat(dossierFd, ancien, dossierFd, nouveau) != 0) {
        erreur = errno;
        if (reservationEnPlace())
            SupprimeNom(options, dossierFd, nouveau);
    }
    close(reservation);
    return erreur == 0 ? Resultat::succes() : EchecSysteme(erreur);
}

} // namespace

Resultat RenommeSansEcraserDans(int dossierFd, const QByteArray& ancien, const QByteArray& nouveau,
                                const OptionsRenommage& options) {
    if (!EstNomSimple({ancien}) || !EstNomSimple({nouveau}))
        return EchecSysteme(EINVAL);
    if (options.premiere == EtapeRenommage::RenommageExclusif) {
        if (RenommeExclusif(dossierFd, ancien.constData(), nouveau.constData()) == 0)
            return Resultat::succes();
        if (errno != EINVAL)
            return EchecSysteme(errno);
    }
    if (options.premiere != EtapeRenommage::Reservation) {
        bool refuse = false;
        Resultat resultat =
            LiePuisSupprime(dossierFd, ancien.constData(), nouveau.constData(), options, refuse);
        if (!refuse)
            return resultat;
    }
    return RenommeSurReservation(dossierFd, ancien.constData(), nouveau.constData(), options);
}

namespace {

class FichierAjoutPosix final : public FichierAjout {
public:
    explicit FichierAjoutPosix(int fd, off_t fin = 0) : fd_(fd), fin_(fin) {}
    ~FichierAjoutPosix() override {
        if (fd_ >= 0)
            close(fd_);
    }

    // pwrite at the known end: after a failure the partial line is cut off again, so the file
    // only ever holds whole lines.
    Resultat ajoute(QByteArrayView octets) override {
        if (fd_ < 0)
            return EchecSysteme(EBADF);
        qsizetype ecrits = 0;
        while (ecrits < octets.size()) {
            const ssize_t n =
                pwrite(fd_, octets.data() + ecrits, size_t(octets.size() - ecrits), fin_ + ecrits);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int erreur = n < 0 ? errno : EIO;
                if (ecrits > 0)
                    CoupeLignePartielle();
                return EchecSysteme(erreur);
            }
            ecrits += n;
        }
        fin_ += ecrits;
        return Resultat::succes();
    }

    Resultat ferme() override {
        if (fd_ < 0)
            return Resultat::succes();
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0 ? Resultat::succes() : EchecSysteme(errno);
    }

private:
    // Best effort: if even this fails, the failure reported stays the write's.
    void CoupeLignePartielle() {
        if (ftruncate(fd_, fin_) != 0)
            return;
    }

    int fd_;
    off_t fin_ = 0;
};

} // namespace

std::unique_ptr<FichierAjout> NouveauFichierAjout(int fd, qint64 fin) {
    return std::make_unique<FichierAjoutPosix>(fd, off_t(fin));
}

namespace {

// A file open for positional reads. Its size is the one its status query gave at the opening; a
// read never asks for more than the bytes the file had then, so memory follows what is read.
class SourceOctetsPosix final : public SourceOctets {
public:
    SourceOctetsPosix(int fd, qint64 taille) : fd_(fd), taille_(taille) {}
    ~SourceOctetsPosix() override { close(fd_); }
    SourceOctetsPosix(const SourceOctetsPosix&) = delete;
    SourceOctetsPosix& operator=(const SourceOctetsPosix&) = delete;

    qint64 taille() const override { return taille_; }

    QByteArray lit(qint64 position, qsizetype nombre) override {
        if (position < 0 || nombre <= 0 || position >= taille_)
            return {};
        const qint64 demande = std::min<qint64>(nombre, taille_ - position);
        QByteArray octets(qsizetype(demande), Qt::Uninitialized);
        qint64 lus = 0;
        while (lus < demande) {
            const ssize_t n =
                pread(fd_, octets.data() + lus, size_t(demande - lus), off_t(position + lus));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // the end of a file that shrank, or a failure: what was read stands
            lus += n;
        }
        octets.truncate(qsizetype(lus));
        return octets;
    }

private:
    const int fd_;
    const qint64 taille_;
};

} // namespace

namespace {

class SystemeFichiersPosix final : public SystemeFichiers {
public:
    explicit SystemeFichiersPosix(EtapeRenommage premiere) : premiere_(premiere) {}
    // A DossierTenu it gave is gone before it.
    ~SystemeFichiersPosix() override { fermeDossier(); }

    bool existe(const CheminNatif& dossier, const NomNatif& nom) override {
        if (!EstNomSimple(nom))
            return false;
        return litDans(dossier, [&nom](int fd) {
            struct stat etat;
            return fstatat(fd, nom.octets.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0;
        });
    }

    // The name with the case of its ASCII letters turned over names the same file, or none.
    bool casseIgnoree(const CheminNatif& dossier, const NomNatif& exemple) override {
        QByteArray inverse = exemple.octets;
        for (char& octet : inverse) {
            if (octet >= 'a' && octet <= 'z')
                octet = char(octet - 'a' + 'A');
            else if (octet >= 'A' && octet <= 'Z')
                octet = char(octet - 'A' + 'a');
        }
        if (inverse == exemple.octets || !EstNomSimple(exemple))
            return false;
        return litDans(dossier, [&](int fd) {
            struct stat etat;
            struct stat autre;
            return fstatat(fd, exemple.octets.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
                   fstatat(fd, inverse.constData(), &autre, AT_SYMLINK_NOFOLLOW) == 0 &&
                   etat.st_dev == autre.st_dev && etat.st_ino == autre.st_ino;
        });
    }

    bool estFichierOrdinaire(const CheminNatif& dossier, const NomNatif& nom) override {
        if (!EstNomSimple(nom))
            return false;
        return litDans(dossier, [&nom](int fd) {
            struct stat etat;
            return fstatat(fd, nom.octets.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISREG(etat.st_mode);
        });
    }

    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation) override {
        if (!EstNomSimple(ancien) || !EstNomSimple(nouveau))
            return EchecSysteme(EINVAL);
        const std::lock_guard verrou(mutex_);
        const int fd = ouvreDossier(dossier, false);
        if (fd < 0)
            return EchecSysteme(errno);
        OptionsRenommage options;
        options.premiere = premiere_;
        options.avantReservation = avantReservation;
        return RenommeSansEcraserDans(fd, ancien.octets, nouveau.octets, options);
    }

    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override {
        if (!EstNomSimple(nom))
            return {};
        DatesFichier dates;
        litDans(dossier, [&](int fd) {
            dates = DatesDe(LitEtat(fd, nom.octets.constData()));
            return dates.ok;
        });
        return dates;
    }

    QByteArray litDebut(const CheminNatif& dossier, const NomNatif& nom,
                        qsizetype taille) override {
        if (!EstNomSimple(nom) || taille <= 0)
            return {};
        QByteArray octets;
        litDans(dossier, [&](int dossierFd) {
            // O_NONBLOCK: a FIFO put at the name must not hang the program.
            const int fd = openat(dossierFd, nom.octets.constData(),
                                  O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd < 0)
                return false;
            octets = LitUneFois(fd, taille);
            return true;
        });
        return octets;
    }

    std::unique_ptr<SourceOctets> ouvre(const CheminNatif& dossier, const NomNatif& nom) override {
        return ouvreDans(dossier, nom, nullptr);
    }

    std::unique_ptr<SourceOctets> ouvreAvecDates(const CheminNatif& dossier, const NomNatif& nom,
                                                 DatesFichier& dates, bool& ouverture) override {
        ouverture = true;
        dates = {};
        std::unique_ptr<SourceOctets> source = ouvreDans(dossier, nom, &dates);
        // Not opened (no read permission, nothing there): the dates by the name, as dates() has
        // them.
        if (!dates.ok)
            dates = this->dates(dossier, nom);
        return source;
    }

    bool lecturesSimultanees() const override { return true; }

    // On Linux the thread takes a copy of the process's table of descriptors: its openings and
    // closings then never wait for the other threads' on that table's lock. The folders open now
    // stay open in the copy under the same numbers until the thread ends, whatever this object
    // opens or closes meanwhile in the process's table: the thread keeps them (FilPropre).
    void prepareFilLecture() override {
#ifdef Q_OS_LINUX
        if (!kTableDeDescripteursParFil || FilPropre.systeme)
            return;
        const std::shared_lock partage(mutex_);
        if (unshare(CLONE_FILES) != 0)
            return;
        FilPropre = {this, fd_, chemin_, tenu_, cheminTenu_};
#endif
    }

    std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif& dossier, const NomNatif& nom,
                                                   bool executable, Resultat& erreur) override {
        erreur = Resultat::succes();
        if (!EstNomSimple(nom)) {
            erreur = EchecSysteme(EINVAL);
            return nullptr;
        }
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        if (dossierFd < 0) {
            erreur = EchecSysteme(errno);
            return nullptr;
        }
        const char* nomFichier = nom.octets.constData();
        erreur = LiberePlace(dossierFd, nomFichier);
        if (!erreur.ok())
            return nullptr;
        const int fd =
            openat(dossierFd, nomFichier, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                   executable ? 0755 : 0644);
        if (fd < 0) {
            erreur = EchecSysteme(errno);
            return nullptr;
        }
        return std::make_unique<FichierAjoutPosix>(fd);
    }

    std::unique_ptr<FichierTenu> tiensFichier(const CheminNatif& dossier, const NomNatif& nom,
                                              bool exclusif, Resultat& erreur) override {
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        if (dossierFd < 0) {
            erreur = EchecSysteme(errno);
            return nullptr;
        }
        return TiensFichierDans(dossierFd, nom.octets, exclusif, erreur);
    }

    qsizetype longueurMaximaleNom(const CheminNatif& dossier) override {
        const std::lock_guard verrou(mutex_);
        const int fd = ouvreDossier(dossier, false);
        const long limite = fd < 0 ? -1 : fpathconf(fd, _PC_NAME_MAX);
        return limite > 0 ? qsizetype(limite) : 0;
    }

    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        commenceLecture(dossier);
        return listeDossier(dossier, erreur);
    }

    bool commenceLecture(const CheminNatif& dossier) override {
        const std::lock_guard verrou(mutex_);
        // A new run begins here: the folder is opened again from its path, unless it is held.
        // The run's conversions of file times start here too, from the zone's rules read once:
        // the threads that read the files then convert without any lock.
        if (ouvreDossier(dossier, true) >= 0)
            regles_ = ReglesHeureLocale::DuSysteme();
        return true; // a folder that did not open is reported by listeDossier
    }

    std::vector<NomNatif> listeDossier(const CheminNatif& dossier, Resultat& erreur) override {
        erreur = Resultat::succes();
        int copie = -1;
        int echec = 0;
        {
            // The lock for the folder's descriptor alone: the reading threads go on meanwhile.
            const std::lock_guard verrou(mutex_);
            const int fd = ouvreDossier(dossier, false);
            // A folder removed since it was opened lists no name: it is not found.
            struct stat etat;
            if (fd >= 0 && fstat(fd, &etat) == 0 && etat.st_nlink == 0) {
                erreur = EchecSysteme(ENOENT);
                return {};
            }
            copie = fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 0);
            echec = errno;
        }
        DIR* flux = copie < 0 ? nullptr : fdopendir(copie);
        if (!flux) {
            erreur = EchecSysteme(copie < 0 ? echec : errno);
            if (copie >= 0)
                close(copie);
            return {};
        }
        // The copy shares its position with the descriptor kept open (a held folder's is kept for
        // the whole hold): each listing starts from the folder's first entry.
        rewinddir(flux);
        std::vector<NomNatif> noms;
        const int code = LitEntreesDossier(
            flux, [&noms](const dirent& entree) { noms.push_back({QByteArray(entree.d_name)}); });
        if (code != 0) {
            erreur = EchecSysteme(code);
            noms.clear();
        }
        closedir(flux);
        return noms;
    }

    std::unique_ptr<DossierTenu> tiensDossier(const CheminNatif& dossier) override {
        const std::lock_guard verrou(mutex_);
        if (tenu_ >= 0 || FilPropre.systeme)
            return nullptr;
        if (dossier == chemin_)
            fermeDossier(); // opened afresh: wherever the path leads now
        const int fd = open(dossier.natif(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        tenu_ = fd;
        cheminTenu_ = dossier;
        return NouveauDossierTenu(fd, dossier, [this] {
            const std::lock_guard fin(mutex_);
            close(tenu_);
            tenu_ = -1;
            cheminTenu_ = {};
        });
    }

    // A held folder and the run's zone stay until the hold ends.
    void relacheDossier() override {
        const std::lock_guard verrou(mutex_);
        if (FilPropre.systeme)
            return; // the numbers this object keeps are the process's
        fermeDossier();
        if (tenu_ < 0)
            regles_.reset();
    }

    QByteArray litFichierEntier(const CheminNatif& dossier, const NomNatif& nom, qsizetype limite,
                                Resultat& erreur) override {
        erreur = Resultat::succes();
        if (!EstNomSimple(nom)) {
            erreur = EchecSysteme(EINVAL);
            return {};
        }
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        // O_NONBLOCK: a FIFO put at the name must not hang the program.
        const int fd = dossierFd < 0
                           ? -1
                           : openat(dossierFd, nom.octets.constData(),
                                    O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) {
            erreur = EchecSysteme(errno);
            return {};
        }
        QByteArray octets;
        struct stat etat;
        if (fstat(fd, &etat) != 0) {
            erreur = EchecSysteme(errno);
        } else if (!S_ISREG(etat.st_mode)) {
            erreur = EchecSysteme(S_ISDIR(etat.st_mode) ? EISDIR : EINVAL);
        } else {
            QString raison;
            octets = LitJusquALaFin(fd, etat.st_size, limite, raison);
            if (!raison.isEmpty())
                erreur = {EIO, raison};
        }
        close(fd);
        return octets;
    }

    Resultat supprimeFichierVide(const CheminNatif& dossier, const NomNatif& nom) override {
        if (!EstNomSimple(nom))
            return EchecSysteme(EINVAL);
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        struct stat etat;
        if (dossierFd < 0 ||
            fstatat(dossierFd, nom.octets.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
            return EchecSysteme(errno);
        if (!S_ISREG(etat.st_mode) || etat.st_size != 0)
            return EchecSysteme(ENOTEMPTY);
        return unlinkat(dossierFd, nom.octets.constData(), 0) == 0 ? Resultat::succes()
                                                                   : EchecSysteme(errno);
    }

    Resultat supprimeFichier(const CheminNatif& dossier, const NomNatif& nom) override {
        if (!EstNomSimple(nom))
            return EchecSysteme(EINVAL);
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        if (dossierFd < 0 || unlinkat(dossierFd, nom.octets.constData(), 0) != 0)
            return EchecSysteme(errno);
        return Resultat::succes();
    }

    Resultat remplaceFichier(const CheminNatif& dossier, const NomNatif& nom,
                             const QByteArray& octets, bool executable) override {
        if (!EstNomSimple(nom))
            return EchecSysteme(EINVAL);
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        if (dossierFd < 0)
            return EchecSysteme(errno);
        // A hidden name of its own beside the file, never one that exists.
        QByteArray temporaire;
        int fd = -1;
        for (int essai = 0; essai < 100 && fd < 0; ++essai) {
            temporaire = '.' + nom.octets + ".nouveau-" + QByteArray::number(getpid()) + '-' +
                         QByteArray::number(essai);
            fd = openat(dossierFd, temporaire.constData(),
                        O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                        executable ? 0755 : 0644);
            if (fd < 0 && errno != EEXIST)
                return EchecSysteme(errno);
        }
        if (fd < 0)
            return EchecSysteme(EEXIST);
        int erreur = 0;
        for (qsizetype ecrits = 0; ecrits < octets.size() && erreur == 0;) {
            const ssize_t fait =
                write(fd, octets.constData() + ecrits, size_t(octets.size() - ecrits));
            if (fait < 0 && errno != EINTR)
                erreur = errno;
            else if (fait > 0)
                ecrits += fait;
        }
        if (erreur == 0 && fsync(fd) != 0)
            erreur = errno;
        if (close(fd) != 0 && erreur == 0)
            erreur = errno;
        if (erreur == 0 &&
            renameat(dossierFd, temporaire.constData(), dossierFd, nom.octets.constData()) != 0)
            erreur = errno;
        if (erreur != 0) {
            unlinkat(dossierFd, temporaire.constData(), 0);
            return EchecSysteme(erreur);
        }
        return Resultat::succes();
    }

    bool memeFichier(const CheminNatif& dossier, const NomNatif& premier,
                     const NomNatif& second) override {
        if (!EstNomSimple(premier) || !EstNomSimple(second))
            return false;
        const std::lock_guard verrou(mutex_);
        const int dossierFd = ouvreDossier(dossier, false);
        struct stat a;
        struct stat b;
        return dossierFd >= 0 &&
               fstatat(dossierFd, premier.octets.constData(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
               fstatat(dossierFd, second.octets.constData(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
               !S_ISLNK(a.st_mode) && MemeFichier(a, b);
    }

private:
    // `lecture` of the folder's descriptor, true when it succeeded. On the descriptor already open
    // for that path, under a shared lock, so that the reads of several threads run side by side;
    // otherwise on one opened now. A lookup that fails in a folder removed since it was opened is
    // tried once more in whatever folder now has the path, unless the folder is held.
    template <typename Lecture> bool litDans(const CheminNatif& dossier, Lecture&& lecture) {
        if (FilPropre.systeme)
            return litDansFilPropre(dossier, lecture);
        bool rouvre = false;
        {
            const std::shared_lock partage(mutex_);
            if (const int fd = ouvertPour(dossier); fd >= 0) {
                if (lecture(fd))
                    return true;
                if (!aReessayer(fd, false))
                    return false;
                rouvre = true;
            }
        }
        const std::lock_guard verrou(mutex_);
        for (bool reessai : {rouvre, true}) {
            const int fd = ouvreDossier(dossier, reessai);
            if (fd < 0)
                return false;
            if (lecture(fd))
                return true;
            if (!aReessayer(fd, reessai))
                return false;
        }
        return false;
    }

    // litDans on a thread with a table of its own: the folders this object had open when the
    // thread took its table (those numbers name other files there since), or else the folder the
    // path leads to now, opened for this lookup alone. Under the shared lock, for regles_.
    template <typename Lecture>
    bool litDansFilPropre(const CheminNatif& dossier, Lecture&& lecture) {
        const std::shared_lock partage(mutex_);
        const DossiersDuFil& siens = FilPropre;
        const bool tenu = siens.systeme == this && siens.tenu >= 0 && dossier == siens.cheminTenu;
        const int fd = !(siens.systeme == this)  ? -1
                       : tenu                    ? siens.tenu
                       : dossier == siens.chemin ? siens.fd
                                                 : -1;
        if (fd >= 0) {
            if (lecture(fd))
                return true;
            if (tenu || !aReessayer(fd, false))
                return false;
        }
        const int ouvert = open(dossier.natif(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (ouvert < 0)
            return false;
        const bool lu = lecture(ouvert);
        const int erreur = errno;
        close(ouvert);
        errno = erreur;
        return lu;
    }

    // The descriptor open for that path, the held one first; -1 when none is.
    int ouvertPour(const CheminNatif& dossier) const {
        if (tenu_ >= 0 && dossier == cheminTenu_)
            return tenu_;
        return fd_ >= 0 && dossier == chemin_ ? fd_ : -1;
    }

    void fermeDossier() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
        chemin_ = {};
    }

    // The local date-time of a file time, from the zone's rules read when the run began, or read
    // now outside a run.
    QDateTime EnHeureLocale(qint64 secondes) const {
        return regles_ ? regles_->enHeureLocale(secondes)
                       : ReglesHeureLocale::DuSysteme().enHeureLocale(secondes);
    }

    // The descriptor of the folder: the held one for its path; otherwise opened again when the
    // path differs from the last one, or when `rouvre`; -1 with errno set on failure.
    // Called under the exclusive lock of mutex_. A thread with a table of its own is refused:
    // the numbers this object keeps are the process's.
    int ouvreDossier(const CheminNatif& chemin, bool rouvre) {
        if (FilPropre.systeme) {
            errno = EPERM;
            return -1;
        }
        if (tenu_ >= 0 && chemin == cheminTenu_)
            return tenu_;
        if (fd_ >= 0 && !rouvre && chemin == chemin_)
            return fd_;
        fermeDossier();
        fd_ = open(chemin.natif(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            chemin_ = chemin;
        return fd_;
    }

    // After a lookup that failed in the folder open at `fd`: true when that folder has been
    // removed since it was opened, and is not held, so that the lookup is worth one more try in
    // whatever folder now has the path.
    bool aReessayer(int fd, bool dejaReessaye) const {
        if (dejaReessaye || errno != ENOENT || fd == tenu_)
            return false;
        struct stat etat;
        return fstat(fd, &etat) == 0 && etat.st_nlink == 0;
    }

    // What one status query tells of the file at `nom` in the folder, or of the descriptor
    // `dossierFd` itself when `nom` is empty.
    struct Etat {
        bool ok = false;
        bool regulier = false;
        qint64 taille = 0;
        qint64 modification = 0;
        qint64 creation = 0; // the birth time, or the modification time where none is recorded
    };

    static Etat LitEtat(int dossierFd, const char* nom) {
        Etat lu;
#if defined(Q_OS_LINUX) && defined(STATX_BTIME)
        struct statx etat;
        const int options = AT_STATX_SYNC_AS_STAT | (*nom ? 0 : AT_EMPTY_PATH);
        if (statx(dossierFd, nom, options,
                  STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &etat) != 0 ||
            !(etat.stx_mask & STATX_MTIME))
            return lu;
        lu.regulier = (etat.stx_mask & STATX_TYPE) && S_ISREG(etat.stx_mode);
        lu.taille = qint64(etat.stx_size);
        lu.modification = etat.stx_mtime.tv_sec;
        lu.creation =
            (etat.stx_mask & STATX_BTIME) ? qint64(etat.stx_btime.tv_sec) : lu.modification;
#else
        struct stat etat;
        if ((*nom ? fstatat(dossierFd, nom, &etat, 0) : fstat(dossierFd, &etat)) != 0)
            return lu;
        lu.regulier = S_ISREG(etat.st_mode);
        lu.taille = qint64(etat.st_size);
        lu.modification = etat.st_mtime;
        lu.creation = lu.modification;
#endif
        lu.ok = true;
        return lu;
    }

    // Called under a lock of mutex_, shared or not (for regles_).
    DatesFichier DatesDe(const Etat& etat) const {
        if (!etat.ok)
            return {};
        const QDateTime modificationLocale = EnHeureLocale(etat.modification);
        return {true, modificationLocale,
                etat.creation == etat.modification ? modificationLocale
                                                   : EnHeureLocale(etat.creation)};
    }

    // ouvre's work; with `dates`, also the dates of the file opened, from the same status query
    // (left not ok when it cannot be opened).
    std::unique_ptr<SourceOctets> ouvreDans(const CheminNatif& dossier, const NomNatif& nom,
                                            DatesFichier* dates) {
        if (!EstNomSimple(nom))
            return nullptr;
        int fd = -1;
        Etat etat;
        litDans(dossier, [&](int dossierFd) {
            // O_NONBLOCK: a FIFO put at the name must not hang the program.
            fd = openat(dossierFd, nom.octets.constData(),
                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd < 0)
                return false;
            etat = LitEtat(fd, "");
            if (dates)
                *dates = DatesDe(etat);
            return true;
        });
        if (fd < 0)
            return nullptr;
        if (!etat.ok || !etat.regulier) {
            close(fd);
            return nullptr;
        }
        return std::make_unique<SourceOctetsPosix>(fd, etat.taille);
    }

    static QByteArray LitUneFois(int fd, qsizetype taille) {
        QByteArray octets(taille, Qt::Uninitialized);
        ssize_t lus;
        do {
            lus = read(fd, octets.data(), size_t(taille));
        } while (lus < 0 && errno == EINTR);
        close(fd);
        if (lus <= 0)
            return {};
        octets.truncate(lus);
        return octets;
    }

    // Makes the name free for the undo file: a regular file there is removed (its replacement was
    // agreed to); a folder, a link or anything else is left alone and reported.
    static Resultat LiberePlace(int dossierFd, const char* nom) {
        struct stat etat;
        if (fstatat(dossierFd, nom, &etat, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Resultat::succes() : EchecSysteme(errno);
        if (S_ISREG(etat.st_mode))
            return unlinkat(dossierFd, nom, 0) == 0 ? Resultat::succes() : EchecSysteme(errno);
        if (S_ISDIR(etat.st_mode))
            return {EISDIR, QStringLiteral("un dossier porte ce nom")};
        if (S_ISLNK(etat.st_mode))
            return {EEXIST, QStringLiteral("un lien symbolique porte ce nom")};
        return {EEXIST, QStringLiteral("un fichier spécial porte ce nom")};
    }

    // What a thread with a table of descriptors of its own (prepareFilLecture) has of the
    // folders of the object it was made for: their numbers in its table.
    struct DossiersDuFil {
        const SystemeFichiersPosix* systeme = nullptr;
        int fd = -1;
        CheminNatif chemin;
        int tenu = -1;
        CheminNatif cheminTenu;
    };
    static thread_local DossiersDuFil FilPropre;

    const EtapeRenommage premiere_;
    // Shared by the lookups on the open folder (existe, dates, litDebut), exclusive for the rest.
    std::shared_mutex mutex_;
    CheminNatif chemin_;
    int fd_ = -1;
    // The folder held for a run (tiensDossier), by its path then.
    CheminNatif cheminTenu_;
    int tenu_ = -1;
    // The zone of the run, from commenceLecture to relacheDossier (past the end of a hold);
    // changed under the exclusive lock only, read under the shared one.
    std::optional<ReglesHeureLocale> regles_;
};

thread_local SystemeFichiersPosix::DossiersDuFil SystemeFichiersPosix::FilPropre;

} // namespace

std::unique_ptr<SystemeFichiers> NouveauSystemeFichiersLocal(EtapeRenommage premiere) {
    return std::make_unique<SystemeFichiersPosix>(premiere);
}

} // namespace posix

// Made once and never destroyed: a thread still at work when the process ends (or a test that
// runs after another) never meets an object already gone.
SystemeFichiers& SystemeFichiersLocal() {
    static SystemeFichiers* const local = posix::NouveauSystemeFichiersLocal().release();
    return *local;
}

} // namespace kalvimbra

#endif
