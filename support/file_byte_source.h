// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file named by its path, open for reads at any position: the reading of one picture named on
// the command line or in the window, where no open folder stands behind the name.

#include "support/byte_source.h"
#include "support/file_opening.h"

namespace kalvimbra {

class SourceOctetsFichier final : public SourceOctets {
public:
    // Opens a regular file only, as FichierLecture opens: a FIFO or a device could block or never
    // end.
    explicit SourceOctetsFichier(const CheminNatif& chemin);
    // False when the path names no regular file, or when it could not be opened.
    bool ouverte() const { return fichier_.ouvert(); }
    // The open and, when it failed, why.
    const FichierLecture& ouverture() const { return fichier_; }

    qint64 taille() const override { return fichier_.taille(); }
    QByteArray lit(qint64 position, qsizetype nombre) override;

private:
    FichierLecture fichier_;
};

} // namespace kalvimbra
