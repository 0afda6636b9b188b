// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window keeps of its controls from one session to the next, in two files side by side:
//   Kalvimbra.ini, the last settings: exactly eight lines, no sections, no keys.
//     1 template   2 strip accents   3 replace spaces   4 replacement for spaces
//     5 replace a text   6 text to replace   7 replacement text   8 sort entry
//     Check-box lines are written " 0 " or " 1 ".
//   Kalvimbra.conf, the window's own (QSettings, INI format): the file filter, the undo-file box,
//     how videos' header times are taken (the word of --video-time), the naming options, whether
//     the files associated are renamed with their photo, and the window's state
//     (EtatFenetre): the last folder, the window's size and place, the recent folders, the
//     templates used. A path that is not valid UTF-8 is kept as its bytes.
// The controls map to ReglagesSauves and back in one place (LitControles, AppliqueAuxControles);
// each file maps to ReglagesSauves and back in its own pair of functions.

#include "engine/renaming.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kalvimbra {

inline constexpr const char* NomFichierReglages = "Kalvimbra.ini";
inline constexpr const char* NomFichierReglagesFenetre = "Kalvimbra.conf";

struct ReglagesSauves {
    // Kalvimbra.ini, in line order
    QString modele;
    bool sansAccent = false;
    bool sansEspa = false;
    QString rempEspa;
    bool remplTexte = false;
    QString textRempla1;
    QString textRempla2;
    QString tri; // the saved text of the sort order (kOrdresTri)
    // Kalvimbra.conf
    QString filtre;
    bool fichierAnnulation = false;
    HeureFilm heureFilm = HeureFilm::Utc;
    // The naming options beside the template, in Kalvimbra.conf too
    qint64 premierNumero = 1;
    CasseExtension extension = CasseExtension::Majuscules;
    PhotosSansDate sansDate = PhotosSansDate::An2000;
    qint64 decalageCliche = 0;    // seconds
    QString modeleDecale;         // the camera Model the shift is for; every photo when empty
    bool fichiersAssocies = true; // the files of one picture renamed together
};

// What Kalvimbra.conf keeps of the window itself.
struct EtatFenetre {
    QString dossier;             // the folder shown at close
    QByteArray geometrie;        // QWidget::saveGeometry: size, place, maximised
    QStringList dossiersRecents; // the last first, at most DossiersRecentsMax
    QStringList modeles;         // the templates used for a rename, the last first
};

inline constexpr int DossiersRecentsMax = 10;
inline constexpr int ModelesRetenusMax = 20;

// `dossier` first in `recents`, once (the same path), the list cut to DossiersRecentsMax.
void AjouteEnTete(QStringList& recents, const QString& dossier, int maximum);

// The controls the settings come from and go back to.
struct ControlesReglages {
    QComboBox* Combo1;
    QCheckBox* SansAccent;
    QCheckBox* SansEspa;
    QLineEdit* RempEspa;
    QCheckBox* RemplTexte;
    QLineEdit* TextRempla1;
    QLineEdit* TextRempla2;
    QComboBox* cboTriFichiers;
    QLineEdit* Text1;
    QCheckBox* CreeFichierAnnul;
    QCheckBox* HeureLocaleVideos; // checked: the movie header holds the camera's local time
    QSpinBox* PremierNumero;
    QComboBox* cboExtension;   // kChoixExtension's entries, their value as item data
    QComboBox* cboSansDate;    // kChoixSansDate's entries, their value as item data
    QLineEdit* DecalageCliche; // "+01:00:00"; a text that is no shift counts as none
    QLineEdit* ModeleDecale;
    QCheckBox* FichiersAssocies;
};

ReglagesSauves LitControles(const ControlesReglages& controles);
// Each value set as its control's own (a text box's whole text, whatever its typing limit); a
// saved sort text that names no order, case ignored, selects the first entry.
void AppliqueAuxControles(const ReglagesSauves& reglages, const ControlesReglages& controles);
// The template and its options as the engine takes them (without folder and catalogue).
ReglagesModele ModeleDesReglages(const ReglagesSauves& reglages);

// Kalvimbra.ini
QStringList LignesReglages(const ReglagesSauves& reglages);
// The lines present, in order, replace the values of `reglages`; a short file leaves the rest.
void LitLignesReglages(const QStringList& lignes, ReglagesSauves& reglages);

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

// Kalvimbra.conf, in the folder of Kalvimbra.ini.
QString CheminReglagesFenetre(const QString& cheminReglages);
// The values the file holds replace those of `reglages` and `etat`; the others stay.
void LitReglagesFenetre(const QString& chemin, ReglagesSauves& reglages, EtatFenetre& etat);
// False when the file could not be written.
bool EcritReglagesFenetre(const QString& chemin, const ReglagesSauves& reglages,
                          const EtatFenetre& etat);

} // namespace kalvimbra
