// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_file.h"

#include "support/code_tables.h"
#include "support/file_error.h"
#include "support/file_opening.h"
#include "support/system_reason.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra {

namespace {

// The data files are a few kilobytes; this bound keeps a wrong path (a disk image, a film) from
// exhausting the memory.
constexpr qint64 kTailleMaximale = 64 * 1024 * 1024;

QString MessageLecture(const QString& chemin, const QString& raison) {
    // Both values go in through one arg call, which fills %1 and %2 in a single pass, so a path
    // that itself contains %2 is left as it is.
    return QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, raison);
}

QString MessageEcriture(const QString& chemin, const QString& raison) {
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(chemin, raison);
}

} // namespace

// The split is made on characters, after the whole input is decoded. The text a CR LF b LF LF c
// gives four lines: a, b, an empty one and c. An empty input gives none.
QStringList DecoupeLignes(QByteArrayView octets) {
    const QString texte = DecodeWindows1252(octets);
    QStringList lignes;
    const qsizetype longueur = texte.size();
    qsizetype debut = 0;
    for (qsizetype index = 0; index < longueur; ++index) {
        const QChar caractere = texte[index];
        if (caractere != u'\r' && caractere != u'\n')
            continue;
        lignes.append(texte.mid(debut, index - debut));
        // The LF of a CR LF pair is skipped here, or it would end a second, empty line.
        if (caractere == u'\r' && index + 1 < longueur && texte[index + 1] == u'\n')
            ++index;
        debut = index + 1;
    }
    if (debut < longueur)
        lignes.append(texte.mid(debut));
    return lignes;
}

// The buffer starts one byte larger than the expected size. For taille 10 it holds 11: the first
// read can give 10, and the next has room for one more and returns 0, which shows the end without
// growing the buffer.
QByteArray LitJusquALaFin(int fd, qint64 taille, qint64 borne, QString& raison) {
    // Read by the size the file has, not by the bound: reserving the bound first made every read
    // of a data file cost 64 MB. A file that grew meanwhile is read on, up to the bound.
    QByteArray octets(std::clamp<qint64>(taille, 0, borne) + 1, Qt::Uninitialized);
    qint64 lus = 0;
    for (;;) {
        // Room is made before each read, because a read of zero bytes returns 0 and would pass for
        // the end of the file.
        if (lus == octets.size()) {
            // The buffer never exceeds borne + 1 bytes, and filling that last byte shows that the
            // file is over the bound; exactly borne bytes are accepted.
            if (lus > borne) {
                raison = QStringLiteral("fichier trop volumineux");
                return {};
            }
            octets.resize(std::min<qint64>(lus + (1 << 20), borne + 1));
        }
        const ssize_t morceau = ::read(fd, octets.data() + lus, size_t(octets.size() - lus));
        if (morceau > 0) {
            lus += morceau;
        } else if (morceau == 0) {
            octets.truncate(lus);
            return octets;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            raison = QStringLiteral("il ne donne pas ses octets sans attendre");
            return {};
        } else if (errno != EINTR) {
            raison = RaisonSysteme(errno);
            return {};
        }
    }
}

// An empty raison is the sign of success: it starts as the opening's reason, then the size check
// or LitJusquALaFin may fill it. A failing step added here must set it, or the reading counts as
// good.
LectureOctets LitOctetsDonnees(const CheminNatif& chemin) {
    LectureOctets lecture;
    const FichierLecture fichier = FichierLecture::ouvre(chemin);
    QString raison = fichier.raison();
    if (fichier.ouvert() && fichier.taille() > kTailleMaximale)
        raison = QStringLiteral("fichier trop volumineux");
    else if (fichier.ouvert())
        lecture.octets =
            LitJusquALaFin(fichier.descripteur(), fichier.taille(), kTailleMaximale, raison);
    lecture.ok = raison.isEmpty();
    lecture.absent = fichier.echec() == EchecOuverture::Absent;
    if (!lecture.ok)
        lecture.erreur = MessageLecture(chemin.texte(), raison);
    return lecture;
}

LectureTexte LitFichierTexte(const CheminNatif& chemin) {
    LectureTexte lecture;
    const LectureOctets octets = LitOctetsDonnees(chemin);
    lecture.ok = octets.ok;
    lecture.absent = octets.absent;
    lecture.erreur = octets.erreur;
    if (octets.ok)
        lecture.lignes = DecoupeLignes(octets.octets);
    return lecture;
}

#ifdef Q_OS_UNIX
namespace {

// The file a path leads to, its links followed (at most 128, as Qt does; the path itself beyond).
CheminNatif CibleDesLiens(CheminNatif chemin) {
    for (int reste = 128; reste > 0; --reste) {
        QByteArray cible(PATH_MAX, Qt::Uninitialized);
        const ssize_t longueur = ::readlink(chemin.natif(), cible.data(), size_t(cible.size()));
        // readlink fails on anything that is not a link, which ends the walk at the path reached.
        // It cuts a long target without an error, so a result that fills the buffer is not
        // followed.
        if (longueur < 0 || longueur >= cible.size())
            return chemin;
        cible.truncate(longueur);
        if (!cible.startsWith('/') && !chemin.dossierParent().estVide())
            cible.prepend(chemin.dossierParent().octets());
        chemin = CheminNatif::depuisOctets(cible);
    }
    return chemin;
}

// A write may take fewer bytes than asked, so each turn starts after those already taken. EINTR is
// tried again, and empty content succeeds without a write.
bool EcritTout(int fd, const QByteArray& octets) {
    for (qsizetype ecrits = 0; ecrits < octets.size();) {
        const ssize_t fait =
            ::write(fd, octets.constData() + ecrits, size_t(octets.size() - ecrits));
        if (fait < 0 && errno != EINTR)
            return false;
        if (fait > 0)
            ecrits += fait;
    }
    return true;
}

// On the disk before the rename; a file system that has nothing to sync says so (EINVAL, ENOTSUP).
bool EnregistreSurLeDisque(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
}

// The file written at `chemin` itself, truncated first; the errno and the step that failed.
bool EcritEnPlace(const CheminNatif& chemin, const QByteArray& octets, EtapeEcriture& etape) {
    etape = EtapeEcriture::Ouverture;
    const int fd = ::open(chemin.natif(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    etape = EtapeEcriture::Ecriture;
    const bool ecrit = EcritTout(fd, octets);
    const int erreur = errno;
    if (::close(fd) != 0 || !ecrit) {
        if (!ecrit)
            errno = erreur;
        return false;
    }
    return true;
}

// The file written beside `cible` under a name of its own, then renamed over it.
bool EcritAPart(const CheminNatif& cible, const QByteArray& octets, EtapeEcriture& etape,
                bool& enPlace) {
    etape = EtapeEcriture::Ouverture;
    struct stat existant {};
    const bool existe = ::stat(cible.natif(), &existant) == 0;
    // Until it takes the permissions of the file it replaces, no one else may read it.
    const mode_t mode = existe ? 0600 : 0666;
    CheminNatif temporaire;
    int fd = -1;
    // With O_EXCL a name already taken fails with EEXIST and the next number is tried: for process
    // 4242, Modeles.dat.nouveau-4242-0, then -1. The name stays in the target's folder, so the
    // rename does not cross file systems.
    for (int essai = 0; essai < 100 && fd < 0; ++essai) {
        temporaire = CheminNatif::depuisOctets(cible.octets() + ".nouveau-" +
                                               QByteArray::number(::getpid()) + '-' +
                                               QByteArray::number(essai));
        fd = ::open(temporaire.natif(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            // Only a refusal of permission lets the caller write in place; other errors end the
            // attempt with the old file untouched.
            enPlace = errno == EACCES;
            return false;
        }
    }
    if (fd < 0)
        return false;
    etape = EtapeEcriture::Ecriture;
    // The steps stop at the first failure, so errno belongs to it. Permissions are set before the
    // rename, so the target never shows the temporary 0600: a replaced file of mode 0644 gets 0644
    // back whatever the umask. The mask 07777 drops the file type bits.
    bool ecrit = EcritTout(fd, octets) &&
                 (!existe || ::fchmod(fd, existant.st_mode & 07777) == 0) &&
                 EnregistreSurLeDisque(fd);
    int erreur = errno;
    // close can still report a failed write, so it counts as a failure, but it must not replace an
    // earlier error.
    if (::close(fd) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    if (ecrit) {
        etape = EtapeEcriture::MiseEnPlace;
        ecrit = ::rename(temporaire.natif(), cible.natif()) == 0;
        erreur = errno;
    }
    if (!ecrit) {
        ::unlink(temporaire.natif());
        // unlink may have changed errno, which the caller turns into the reason shown.
        errno = erreur;
    }
    return ecrit;
}

} // namespace
#endif

bool EcritOctetsFichier(const CheminNatif& chemin, const QByteArray& octets, QString* erreur) {
#ifdef Q_OS_UNIX
    // Resolved first, because rename would replace the link itself and not the file it leads to.
    const CheminNatif cible = CibleDesLiens(chemin);
    EtapeEcriture etape = EtapeEcriture::Ouverture;
    bool enPlace = false;
    bool ecrit = EcritAPart(cible, octets, etape, enPlace);
    if (!ecrit && enPlace)
        ecrit = EcritEnPlace(cible, octets, etape);
    if (!ecrit && erreur)
        *erreur = MessageEcriture(chemin.texte(), RaisonEchecEcriture(etape, errno, chemin));
    return ecrit;
#else
    const QString texte = chemin.texte();
    QSaveFile fichier(texte);
    fichier.setDirectWriteFallback(true);
    const bool ecrit = fichier.open(QIODevice::WriteOnly) &&
                       fichier.write(octets) == octets.size() && fichier.commit();
    if (!ecrit) {
        if (erreur)
            *erreur = MessageEcriture(texte, RaisonEchecFichier(fichier, texte));
        fichier.cancelWriting();
    }
    return ecrit;
#endif
}

// The lines are all encoded before the file is touched. An empty list writes an empty file, and a
// line that holds a CR or LF would be read back by DecoupeLignes as more than one.
bool EcritFichierTexte(const CheminNatif& chemin, const QStringList& lignes, QString* erreur) {
    QByteArray octets;
    for (const QString& ligne : lignes) {
        octets += EncodeWindows1252(ligne);
        octets += "\r\n";
    }
    return EcritOctetsFichier(chemin, octets, erreur);
}

} // namespace kalvimbra
