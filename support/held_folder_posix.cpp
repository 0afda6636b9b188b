// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtGlobal>

#ifdef Q_OS_UNIX

#include "support/held_folder_posix.h"

#include "support/native_path.h"

#include <QByteArray>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvimbra::posix {

namespace {

class DossierTenuPosix final : public DossierTenu {
public:
    DossierTenuPosix(int fd, CheminNatif chemin, std::function<void()> lache)
        : fd_(fd), chemin_(std::move(chemin)), lache_(std::move(lache)) {}
    ~DossierTenuPosix() override { lache_(); }
    DossierTenuPosix(const DossierTenuPosix&) = delete;
    DossierTenuPosix& operator=(const DossierTenuPosix&) = delete;

    CheminNatif cheminActuel() const override { return CheminActuelDuDossier(fd_, chemin_); }

private:
    const int fd_;
    const CheminNatif chemin_;
    const std::function<void()> lache_;
};

} // namespace

std::unique_ptr<DossierTenu> NouveauDossierTenu(int fd, CheminNatif chemin,
                                                std::function<void()> lache) {
    return std::make_unique<DossierTenuPosix>(fd, std::move(chemin), std::move(lache));
}

// The path the system gives is taken only when it leads to that folder; where the system does
// not tell, the folder is taken to be where it was.
CheminNatif CheminActuelDuDossier(int fd, const CheminNatif& chemin) {
    struct stat tenu;
    if (fstat(fd, &tenu) != 0)
        return chemin;
    if (tenu.st_nlink == 0)
        return {};
    const auto meneAuDossier = [&tenu](const QByteArray& octets) {
        struct stat etat;
        return stat(octets.constData(), &etat) == 0 && etat.st_dev == tenu.st_dev &&
               etat.st_ino == tenu.st_ino;
    };
    if (meneAuDossier(chemin.octets()))
        return chemin;
    QByteArray lien;
#if defined(Q_OS_LINUX)
    lien.resize(PATH_MAX);
    const QByteArray entree = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t longueur = readlink(entree.constData(), lien.data(), size_t(lien.size()));
    lien.truncate(longueur > 0 && longueur < lien.size() ? qsizetype(longueur) : 0);
    // What Linux says of a folder removed while open, where its link count does not tell.
    if (lien.endsWith(" (deleted)") && !meneAuDossier(lien))
        return {};
#elif defined(Q_OS_DARWIN)
    lien.resize(PATH_MAX);
    lien.truncate(fcntl(fd, F_GETPATH, lien.data()) == 0 ? qsizetype(qstrlen(lien.constData()))
                                                         : 0);
#endif
    return !lien.isEmpty() && meneAuDossier(lien) ? CheminNatif::depuisOctets(lien) : chemin;
}

} // namespace kalvimbra::posix

#endif
