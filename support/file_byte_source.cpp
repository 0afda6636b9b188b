// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_byte_source.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kalvimbra {

// Serves positional reads from the descriptor that FichierLecture holds open; when the open
// failed, each read comes back empty.
SourceOctetsFichier::SourceOctetsFichier(const CheminNatif& chemin)
    : fichier_(FichierLecture::ouvre(chemin)) {}

QByteArray SourceOctetsFichier::lit(qint64 position, qsizetype nombre) {
    if (!ouverte() || position < 0 || nombre <= 0 || position >= taille())
        return {};
    // The buffer never exceeds what the file still holds: 100 bytes asked at position 950 of 1000
    // take 50.
    QByteArray octets(qsizetype(std::min<qint64>(nombre, taille() - position)), Qt::Uninitialized);
    qsizetype lus = 0;
    while (lus < octets.size()) {
        // pread may give fewer bytes than asked, hence the loop; it leaves the descriptor's own
        // position alone.
        const ssize_t morceau = ::pread(fichier_.descripteur(), octets.data() + lus,
                                        size_t(octets.size() - lus), off_t(position + lus));
        // A read interrupted by a signal is tried again; the end of the file or another error ends
        // the loop.
        if (morceau > 0)
            lus += morceau;
        else if (morceau == 0 || errno != EINTR)
            break;
    }
    octets.truncate(lus);
    return octets;
}

} // namespace kalvimbra
