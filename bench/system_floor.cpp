// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/system_floor.h"

#include "bench/timing.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kalvimbra::bench {

namespace {

// Times the bare system calls a batch cannot do without, as a base to judge other figures by. The
// paths are built before the clock starts, so that the timed loops hold little but the calls. A
// failed call does not stop a loop: the flag goes false, stays false, and the caller gets -1 in
// place of the seconds. PlancherRenommage leaves the files under their "F" names, so
// AnnulePlancherRenommage has to run with the same list before the old names can be used again.
std::vector<std::string> Chemins(const QString& dossier, const QStringList& noms,
                                 const QString& prefixe = {}) {
    std::vector<std::string> chemins;
    chemins.reserve(size_t(noms.size()));
    for (const QString& nom : noms)
        chemins.push_back((dossier + "/" + prefixe + nom).toStdString());
    return chemins;
}

// Makes a single read, so an empty file counts as a failure: read then gives 0. The descriptor is
// closed before the result of the read is looked at, so a failed read does not leak it.
bool LitDebut(const std::string& chemin) {
    char tampon[4096];
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool lu = ::read(fd, tampon, sizeof tampon) > 0;
    return ::close(fd) == 0 && lu;
}

bool Renomme(const std::string& ancien, const std::string& nouveau) {
    return ::renameat2(AT_FDCWD, ancien.c_str(), AT_FDCWD, nouveau.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace

double PlancherRenommage(const QString& dossier, const QStringList& noms) {
    const std::vector<std::string> anciens = Chemins(dossier, noms);
    const std::vector<std::string> nouveaux = Chemins(dossier, noms, "F");
    bool ok = true;
    const double secondes = Chronometre([&] {
        // `ok` stands last in the chain: put first, it would skip the calls for the files after a
        // failure.
        for (size_t i = 0; i < anciens.size(); ++i)
            ok = LitDebut(anciens[i]) && Renomme(anciens[i], nouveaux[i]) && ok;
    });
    return ok ? secondes : -1;
}

bool AnnulePlancherRenommage(const QString& dossier, const QStringList& noms) {
    const std::vector<std::string> anciens = Chemins(dossier, noms);
    const std::vector<std::string> nouveaux = Chemins(dossier, noms, "F");
    bool ok = true;
    for (size_t i = 0; i < anciens.size(); ++i)
        ok = Renomme(nouveaux[i], anciens[i]) && ok;
    return ok;
}

double PlancherLecture(const QString& dossier, const QStringList& noms) {
    const std::vector<std::string> chemins = Chemins(dossier, noms);
    bool ok = true;
    const double secondes = Chronometre([&] {
        for (const std::string& chemin : chemins)
            ok = LitDebut(chemin) && ok;
    });
    return ok ? secondes : -1;
}

double PlancherListage(const QString& dossier) {
    const std::string chemin = dossier.toStdString();
    bool ok = false;
    const double secondes = Chronometre([&] {
        DIR* repertoire = ::opendir(chemin.c_str());
        if (!repertoire)
            return;
        size_t entrees = 0;
        while (::readdir(repertoire))
            ++entrees;
        ok = ::closedir(repertoire) == 0 && entrees > 0;
    });
    return ok ? secondes : -1;
}

void VideCachesEcriture(const QString& dossier) {
    // The folder is opened only to designate its file system: syncfs writes back all of that, not
    // just this folder.
    const int fd = ::open(dossier.toStdString().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

bool VideCachesLecture(const QString& dossier) {
    VideCachesEcriture(dossier);
    ::sync();
    // The kernel drops only clean pages, which is why the write-back comes first.
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ecrit = ::write(fd, "3\n", 2) == 2;
    return ::close(fd) == 0 && ecrit;
}

} // namespace kalvimbra::bench
