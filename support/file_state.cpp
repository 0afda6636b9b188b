// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_state.h"

#include "support/native_name.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kalvimbra {

#ifdef Q_OS_UNIX
namespace {

qint64 EnNanosecondes(const timespec& t) {
    // The cast comes before the product, so it is computed in 64 bits even where time_t is
    // narrower.
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

EtatFichier EtatDuFichier(const QString& chemin) {
    struct stat infos {};
    // stat follows symbolic links, so a link to a regular file counts as that file.
    if (chemin.isEmpty() || ::stat(OctetsDepuisTexte(chemin).constData(), &infos) != 0 ||
        !S_ISREG(infos.st_mode))
        return {};
    return {true,
            true,
            qint64(infos.st_size),
            EnNanosecondes(infos.st_mtim),
            EnNanosecondes(infos.st_ctim),
            quint64(infos.st_ino),
            quint64(infos.st_dev)};
}
#else
EtatFichier EtatDuFichier(const QString& chemin) {
    EtatFichier etat;
    // ok stays false here, so EtatProbant refuses this state even when the file exists.
    etat.existe = !chemin.isEmpty() && QFileInfo(chemin).isFile();
    return etat;
}
#endif

qint64 MaintenantNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

bool EtatProbant(const EtatFichier& etat, qint64 maintenant) {
    // The later time decides: last changed at 5 s, a file gives false at 6.9 s and true at 7 s. A
    // time ahead of the clock gives a negative age, so false.
    return etat.ok &&
           maintenant - std::max(etat.modificationNs, etat.changementNs) >= kDelaiDouteNs;
}

} // namespace kalvimbra
