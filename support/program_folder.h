#pragma once

#include <QLatin1String>
#include <QString>

namespace kalvimbra {

// The data files, in the data folder: the offered templates, the variable catalogue and the
// display rules of the EXIF values.
inline constexpr QLatin1String NomFichierModeles("Modeles.dat");
inline constexpr QLatin1String NomFichierParametres("Parametres.dat");
inline constexpr QLatin1String NomFichierExifIni("exif.ini");

// The picture files the file list shows unless the user gives another filter.
inline constexpr QLatin1String FiltreParDefaut("*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.raw");

// The folder of the running program's executable, ending with its separator.
QString DossierProgramme();

// Where the data files are: the program folder when it holds Modeles.dat, otherwise the installed
// data folder (../share/kalvimbra beside the binary) when that holds it, otherwise the program
// folder. Ends with its separator.
QString DossierDonnees();

} // namespace kalvimbra
