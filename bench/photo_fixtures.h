// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmark's own photos: a small real JPEG carrying an EXIF block much like a camera's
// (IFD0 with make, model and resolution, an Exif sub-IFD with the shot dates), and folders of
// such photos with distinct names and shuffled shot dates.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kalvimbra::bench {

// The bytes of a 16x16 JPEG whose EXIF DateTimeDigitized (and DateTimeOriginal) is `cliche`;
// with `tailleMakerNote` above 0, a MakerNote of that many bytes is stored before the dates.
QByteArray PhotoAvecDate(const QDateTime& cliche, int tailleMakerNote = 0);

// The names IMG_00001.jpg ... in name order.
QStringList NomsPhotos(int nombre);

// Writes `nombre` photos into the existing folder, with shot dates an hour and some minutes
// apart in an order shuffled against the names (the same order for the same count). Returns the
// names in name order; empty when a file could not be written.
QStringList EcritDossierPhotos(const QString& dossier, int nombre);

// Removes every file of the folder and the folder itself.
void SupprimeDossier(const QString& dossier);

// A 6000x4000 JPEG (24 megapixels) with some detail in it, written once.
bool EcritGrandePhoto(const QString& chemin);

} // namespace kalvimbra::bench
