// SPDX-License-Identifier: GPL-3.0-or-later
// The shot date read past the first 4096 bytes: a dry run, sorted by shot date, of photos whose
// date lies behind a 20 KB MakerNote, so that each photo costs a second read of its Exif segment.

#include "bench/figures.h"
#include "bench/photo_fixtures.h"

#include <QDir>
#include <QFile>

namespace kalvimbra::bench {

namespace {

constexpr int kPhotos = 1000;
constexpr int kTailleMakerNote = 20 * 1024;

// The photos IMG_00001.jpg ... with shot dates a minute apart; the names, empty on failure.
QStringList EcritPhotos(const QString& dossier, int tailleMakerNote) {
    const QStringList noms = NomsPhotos(kPhotos);
    const QDateTime debut(QDate(2021, 3, 1), QTime(8, 0, 0));
    for (int i = 0; i < kPhotos; ++i) {
        const QByteArray photo =
            PhotoAvecDate(debut.addSecs(qint64(kPhotos - i) * 60), tailleMakerNote);
        QFile fichier(dossier + "/" + noms[i]);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(photo) != photo.size())
            return {};
    }
    return noms;
}

} // namespace

void MesureExifLoin(const ParametresBanc& p, const Planchers& planchers, Rapport& rapport) {
    const QString figure = "the same dry run, the date behind a 20 KB MakerNote";
    QString erreur = p.erreurCatalogue;
    double loin = -1;
    double pres = -1;
    for (const int taille : {0, kTailleMakerNote}) {
        const QString dossier = QString("%1/exif-loin-%2").arg(p.racine).arg(taille);
        QDir().mkpath(dossier);
        const QStringList noms = erreur.isEmpty() ? EcritPhotos(dossier, taille) : QStringList();
        if (erreur.isEmpty() && noms.isEmpty())
            erreur = "impossible d'écrire les photos dans " + dossier;
        const double duree =
            erreur.isEmpty() ? DureeSimulation(dossier, noms, p.catalogue, 7, erreur) : -1;
        (taille == 0 ? pres : loin) = duree;
        SupprimeDossier(dossier);
    }
    const QString note = erreur.isEmpty()
                             ? QString("%1× the dry run of the same photos without it (%2)")
                                   .arg(loin / pres, 0, 'f', 2)
                                   .arg(Duree(pres))
                             : erreur;
    rapport.lignes.push_back({figure, kPhotos, erreur.isEmpty() ? loin : -1,
                              loin / kPhotos / planchers.lecture, "open+read+close", note});
}

} // namespace kalvimbra::bench
