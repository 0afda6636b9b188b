#pragma once

#include <QString>

namespace kalvimbra {

// The folder of the running program's executable, ending with its separator.
QString DossierProgramme();

// Where the data files are: the program folder when it holds Modeles.dat, otherwise the installed
// data folder (../share/kalvimbra beside the binary) when that holds it, otherwise the program
// folder. Ends with its separator.
QString DossierDonnees();

} // namespace kalvimbra
