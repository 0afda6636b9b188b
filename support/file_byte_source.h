// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file named by its path, open for reads at any position: the reading of one picture named on
// the command line or in the window, where no open folder stands behind the name.

#include "support/byte_source.h"

#include <QFile>
#include <QString>

namespace kalvimbra {

class SourceOctetsFichier final : public SourceOctets {
public:
    // Opens a regular file only: a FIFO or a device could block or never end.
    explicit SourceOctetsFichier(const QString& chemin);
    // False when the path names no regular file, or when it could not be opened.
    bool ouverte() const { return ouverte_; }
    // True when the path names no regular file (missing, a folder, a device).
    bool absente() const { return absente_; }

    qint64 taille() const override { return taille_; }
    QByteArray lit(qint64 position, qsizetype nombre) override;

private:
    QFile fichier_;
    bool ouverte_ = false;
    bool absente_ = false;
    qint64 taille_ = 0;
};

} // namespace kalvimbra
