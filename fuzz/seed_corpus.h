// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main of a seed corpus writer: the folder named on its command line, made when missing,
// then each seed checked and written there. A seed that does not read as it should, or that
// cannot be written, is named on standard error and makes the exit code 1.

#include "common/exif_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <vector>

namespace kalvimbra::fuzz {

// `graines` makes the seeds (once the application object exists: Qt writes their JPEGs);
// `verifie` gives the empty text for a seed that reads as it should, else what it gave.
template <class Graine>
int EcritCorpus(int argc, char** argv, const char* programme, std::vector<Graine> (*graines)(),
                QString (*verifie)(const Graine&)) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s DOSSIER\n", programme);
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    if (!dossier.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "Impossible de créer le dossier %s\n", argv[1]);
        return 1;
    }
    int erreurs = 0;
    for (const Graine& graine : graines()) {
        const QString nom(graine.nom);
        if (const QString ecart = verifie(graine); !ecart.isEmpty()) {
            std::fprintf(stderr, "Graine %s : %s\n", qPrintable(nom), qPrintable(ecart));
            ++erreurs;
        }
        if (!test::EcritFichier(dossier.filePath(nom), graine.octets)) {
            std::fprintf(stderr, "Impossible d'écrire %s\n", qPrintable(nom));
            ++erreurs;
        }
    }
    return erreurs == 0 ? 0 : 1;
}

} // namespace kalvimbra::fuzz
