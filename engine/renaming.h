// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The renaming engine: the expansion of a name template for one file.

#include "engine/catalogue.h"
#include "engine/date_picture.h"
#include "engine/movie_time.h"
#include "engine/naming_options.h"

#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

namespace kalvimbra {

// The user's choices that the expansion reads, copied from the window (or the command line).
struct ReglagesModele {
    QString Modele;          // the template, as typed in Combo1
    bool SansAccent = false; // "Enlever les accents"
    bool SansEspa = false;   // "Remplacer les espaces par :"
    QString RempEspa = "_";
    bool RemplTexte = false; // "Remplacer " TextRempla1 "par" TextRempla2
    QString TextRempla1;
    QString TextRempla2;
    QString Dossier;                      // the folder of Dir1, for the folder-name variable
    CheminNatif CheminParametres;         // Parametres.dat, read once by each run or refresh
    HeureFilm heureFilm = HeureFilm::Utc; // how a video's movie-header time is taken
    // The naming options beside the template; at their defaults a run names files as it always
    // has.
    qint64 PremierNumero = 1; // "Premier numéro": the running number of the first file
    CasseExtension Extension = CasseExtension::Majuscules;
    PhotosSansDate SansDate = PhotosSansDate::An2000;
    qint64 DecalageCliche = 0; // "Décaler l'heure de prise de vue de", in seconds
    QString ModeleDecale;      // only the photos of this camera Model are shifted; all when empty
};

// The facts of one file.
struct FaitsFichier {
    QString Num; // running number, already padded
    QDateTime DateHeureModification;
    QDateTime DateHeureCreation;
    QDateTime DateHeureCliche;
    QString NomFichier; // old name without folder and last extension
    std::vector<std::pair<qint32, QString>> TextesExif; // tag, text: the EXIF lines' values
    QString SousSecondes; // the digits of the shot date's sub-seconds, empty when none
    QString Doublon;      // "" for the first file of a name, "-2", "-3"... for the later ones
};

// Why no name could be made.
enum class ErreurNom {
    Aucune,
    CatalogueIllisible, // the catalogue (Parametres.dat) could not be read
    NomTropLong,        // the working text passed 2,040 characters (8 times a file name)
                        // in the catalogue's lines or the options' replacements
    TropDeTravail,      // the catalogue made the expansion search or write too much
    DatesIllisibles,    // the file's dates could not be read (NouveauNom)
};

// A rename plan holds one per file: its flags share one word (56 bytes).
struct NomGenere {
    QString nom;    // the new base name, without point and extension
    QString erreur; // the message when genreErreur is not Aucune (nom is then empty)
    ErreurNom genreErreur = ErreurNom::Aucune;
    bool assezPrecis = false; // the template tells the files apart: Command1 enabled
    bool avecDoublon = false; // the template holds a Doublon variable
    bool gardeSonNom = false; // a photo without a shot date that keeps its name
    bool avecCliche = false;  // the shot date went into the name (its date, time or sub-seconds)
    bool ok() const { return genreErreur == ErreurNom::Aucune; }

    static NomGenere Echec(ErreurNom genre, const QString& message) {
        return {QString(), message, genre, false, false, false};
    }
};

inline constexpr const char* TextePasAssezPrecis = "Renommage pas assez précis";

// The template and its options with what every expansion derives from them, prepared once per
// run, dry run or preview refresh: the upper-cased template and its characters, the folder name
// and the regional settings of the date pictures.
struct ModelePrepare {
    explicit ModelePrepare(ReglagesModele reglages);

    ReglagesModele reglages;
    QString majuscules;         // MajusculesSimples(reglages.Modele)
    MasqueCaracteres masque{};  // MasqueDe(majuscules)
    QString nomDossier;         // NomDuDossier(reglages.Dossier)
    ReglagesRegionaux regional; // of LocaleUtilisateur() when prepared
};

// NomFichierGenere: expands the template with the facts of one file and the given catalogue.
NomGenere NomFichierGenere(const Catalogue& catalogue, const ModelePrepare& modele,
                           const FaitsFichier& faits);
// The same, the template prepared for this one call.
NomGenere NomFichierGenere(const Catalogue& catalogue, const ReglagesModele& reglages,
                           const FaitsFichier& faits);
// The folder name of the folder-name variable: the last component of the path, "/" and "\" both
// separating. Separators at the end are ignored ("/photos/vacances/" gives "vacances"), but a root
// gives the empty text: "/", "C:\", "C:", and a network share "\\serveur\partage".
QString NomDuDossier(const QString& chemin);

// The sample file of the example line when no file is selected: "Exemple à tester", number "1",
// modified 01/12/2003 15:50, created 30/11/2003 10:00, shot 29/11/2003 07:55 and 47 hundredths,
// by a Canon PowerShot A70 (the texts of its EXIF tags as the shipped exif.ini shows them).
FaitsFichier FaitsExemple();

} // namespace kalvimbra
