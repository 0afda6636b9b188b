// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A folder that a test makes under its temporary folder with a name that is not valid UTF-8:
// QTemporaryDir cannot remove such a name, so the folder and what it holds are removed by their
// bytes when the test ends.

#include <QByteArray>
#include <ftw.h>
#include <unistd.h>

namespace kalvimbra::test {

// Removes the folder at `chemin` and all it holds, by their bytes, without following links.
inline void SupprimeArbre(const QByteArray& chemin) {
    ::nftw(
        chemin.constData(),
        [](const char* entree, const struct stat*, int genre, FTW*) {
            return genre == FTW_DP ? ::rmdir(entree) : ::unlink(entree);
        },
        16, FTW_DEPTH | FTW_PHYS);
}

class ArbreNatif {
public:
    explicit ArbreNatif(QByteArray chemin) : chemin_(std::move(chemin)) {}
    ~ArbreNatif() { SupprimeArbre(chemin_); }
    ArbreNatif(const ArbreNatif&) = delete;
    ArbreNatif& operator=(const ArbreNatif&) = delete;

    const QByteArray& chemin() const { return chemin_; }

private:
    QByteArray chemin_;
};

} // namespace kalvimbra::test
