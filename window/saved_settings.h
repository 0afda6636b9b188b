#pragma once

// Kalvimbra.ini, the last settings: exactly eight lines, no sections, no keys.
//   1 template   2 strip accents   3 replace spaces   4 replacement for spaces
//   5 replace a text   6 text to replace   7 replacement text   8 sort entry
// Check-box lines are written " 0 " or " 1 ".

#include <QString>
#include <QStringList>

namespace kalvimbra {

inline constexpr const char* NomFichierReglages = "Kalvimbra.ini";

struct ReglagesSauves {
    QString modele;
    bool sansAccent = false;
    bool sansEspa = false;
    QString rempEspa = QStringLiteral("_");
    bool remplTexte = false;
    QString textRempla1;
    QString textRempla2;
    QString tri;
};

QStringList LignesReglages(const ReglagesSauves& reglages);

// The characters of the lines that Windows-1252 lacks, each once, in order of appearance: the file
// keeps each of them as "?".
QStringList CaracteresNonGardes(const QStringList& lignes);

// A check-box line as written: a blank, 0 or 1, a blank.
QString LigneCase(bool cochee);
// The state a check-box line restores: checked exactly when the number at its start (leading
// blanks skipped) is 1. The program writes nothing else; any other value, or no number at all,
// is a damaged line and restores the start state, unchecked.
bool CaseDepuisLigne(const QString& ligne);

// Where Kalvimbra.ini lives: in the program folder when that folder holds the data files and can
// be written (a portable copy), otherwise in the user's configuration folder. Reading and writing
// use the same place.
QString CheminReglages(const QString& dossierProgramme, const QString& dossierConfiguration);
QString CheminReglagesParDefaut();

} // namespace kalvimbra
