// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_byte_source.h"

#include "support/files.h"

#include <algorithm>

namespace kalvimbra {

SourceOctetsFichier::SourceOctetsFichier(const QString& chemin) {
    if (GenreDuChemin(chemin) != GenreChemin::Fichier) {
        absente_ = true;
        return;
    }
    ouverte_ = OuvreEnLecture(fichier_, chemin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (ouverte_)
        taille_ = std::max<qint64>(0, fichier_.size());
}

QByteArray SourceOctetsFichier::lit(qint64 position, qsizetype nombre) {
    if (!ouverte_ || position < 0 || nombre <= 0 || position >= taille_)
        return {};
    if (!fichier_.seek(position))
        return {};
    return fichier_.read(std::min<qint64>(nombre, taille_ - position));
}

} // namespace kalvimbra
