// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>

namespace kalvimbra {

// The data files, in the data folder: the offered templates, the variable catalogue and the
// display rules of the EXIF values.
inline constexpr QLatin1String NomFichierModeles("Modeles.dat");
inline constexpr QLatin1String NomFichierParametres("Parametres.dat");
inline constexpr QLatin1String NomFichierExifIni("exif.ini");

// The picture and video files the file list shows unless the user gives another filter: those
// of earlier versions first, then the photos and videos of today's cameras and phones.
inline constexpr QLatin1String
    FiltreParDefaut("*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.raw;*.heic;*.heif;*."
                    "hif;*.avif;*.png;*.webp;*.jxl;*.dng;*.cr2;*.cr3;*.nef;*.nrw;*.arw;*.orf;*.rw2;"
                    "*.raf;*.pef;*.srw;*.mp4;*.mov;*.m4v;*.3gp");
// The default filter of earlier versions.
inline constexpr QLatin1String AncienFiltreParDefaut("*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.raw");
// A filter as saved: the default of earlier versions is read as today's default (the user kept
// the default, not that list); any other filter as it is.
inline QString FiltreSauveAJour(const QString& filtre) {
    return filtre == AncienFiltreParDefaut ? QString(FiltreParDefaut) : filtre;
}

// The folder of the running program's executable, ending with its separator.
QString DossierProgramme();

// Where the data files are: the program folder when it holds Modeles.dat, otherwise the installed
// data folder (../share/kalvimbra beside the binary) when that holds it, otherwise the program
// folder. Ends with its separator.
QString DossierDonnees();

} // namespace kalvimbra
