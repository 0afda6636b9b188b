// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of fuzz_exif_reader into the folder given: EXIF blocks built with the
// tests' block builder, in both byte orders, covering every data type and every special tag,
// bare and inside JPEG files written by Qt, and inside every other container the reader knows. Each
// seed is read back and must give its status.

#include "common/container_builder.h"
#include "common/exif_builder.h"
#include "common/exif_corpus.h"
#include "exif/exif_reader.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace kalvimbra;
using namespace kalvimbra::test;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : make_exif_corpus DOSSIER\n");
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    if (!dossier.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "Impossible de créer le dossier %s\n", argv[1]);
        return 1;
    }
    int erreurs = 0;
    std::vector<Graine> graines = Graines();
    for (Graine& graine : GrainesConteneurs())
        graines.push_back(std::move(graine));
    for (const Graine& graine : graines) {
        clsEXIF exif(dossier.filePath(QStringLiteral("absent.ini")));
        exif.setImageBytes(graine.nom, graine.octets);
        if (exif.ReadStatus() != graine.statut) {
            std::fprintf(stderr, "Graine %s : statut %d au lieu de %d\n", qPrintable(graine.nom),
                         exif.ReadStatus(), graine.statut);
            ++erreurs;
        }
        if (!EcritFichier(dossier.filePath(graine.nom), graine.octets)) {
            std::fprintf(stderr, "Impossible d'écrire %s\n", qPrintable(graine.nom));
            ++erreurs;
        }
    }
    return erreurs == 0 ? 0 : 1;
}
