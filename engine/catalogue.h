// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The variable catalogue, Parametres.dat: one variable a line, four fields separated by TAB
// (kind, description, token, pattern).

#include "engine/date_picture.h"
#include "support/native_path.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kalvimbra {

enum class GenreVariable {
    NomFichier,
    RepFichier,
    NumFichier,
    DateCreation,
    HeureCreation,
    DateModif,
    HeureModif,
    DateCliche,
    HeureCliche,
    Exif,               // the text of the EXIF tag named by field 4
    SousSecondesCliche, // the digits of SubsecTimeOriginal, else of SubsecTimeDigitized
    Doublon,            // "" for the first file of a name, "-2", "-3"... for the later ones
};

// The kind named by field 1, compared exactly (case and accents count): "NomFichier",
// "RepFichier", "NumFichier", "DateCréation", "HeureCréation", "DateModif", "HeureModif",
// "DateCliché", "HeureCliché", "EXIF", "SousSecondesCliché", "Doublon". Empty for any other
// text.
std::optional<GenreVariable> GenreDepuisType(const QString& type);
bool EstGenreDate(GenreVariable genre);  // the three Date... kinds
bool EstGenreHeure(GenreVariable genre); // the three Heure... kinds

// The four fields of one line, split with ExtraitChamp. Raises KalvimbraError for a line beyond
// 32,767 characters.
struct LigneParametres {
    QString type;
    QString description;
    QString jeton;
    QString motif;
};
LigneParametres DecoupeLigneParametres(const QString& ligne);
// "Impossible de lire le fichier <chemin> : la ligne <numero> est trop longue." (numero from 1)
QString MessageLigneTropLongue(const QString& chemin, qsizetype numero);

// One line that takes part in an expansion: a known kind and a token that is not empty.
// The characters of a text as a set of 128 bits, one per code modulo 128: a text can only hold a
// token whose set is part of its own.
using MasqueCaracteres = std::array<quint64, 2>;
MasqueCaracteres MasqueDe(QStringView texte);
inline bool EstInclusDans(const MasqueCaracteres& partie, const MasqueCaracteres& tout) {
    return (partie[0] & ~tout[0]) == 0 && (partie[1] & ~tout[1]) == 0;
}

struct VariableModele {
    GenreVariable genre;
    QString jeton;
    QString jetonMajuscules;   // MajusculesSimples(jeton), for the quick test of presence
    ImageDateHeure image;      // the compiled pattern, for the six date and time kinds
    MasqueCaracteres masque{}; // MasqueDe(jetonMajuscules)
    qint32 tagExif = 0;        // the tag of an EXIF line
};

struct Catalogue {
    std::vector<VariableModele> variables; // in file order
    QString chemin;                        // the file it was read from, for messages
    std::vector<qint32> tagsExif;          // the tags of its EXIF lines, each once, in order
    bool sousSecondes = false;             // it has a SousSecondesCliché line
};

// The variables of the lines, in order; lines of another kind, with an empty token, or EXIF lines
// whose field 4 names no tag (BaliseDonnee: "Model", "LensModel", "0x0110") are left out. Empty
// with `erreur` set when a line is too long to be split.
std::shared_ptr<const Catalogue> CompileCatalogue(const QStringList& lignes, const QString& chemin,
                                                  QString& erreur);

struct CatalogueLu {
    std::shared_ptr<const Catalogue> catalogue; // null when the file could not be read
    QString erreur; // "Impossible de lire le fichier <chemin> : <raison>"
};

// The texts between "<" and ">" of the template that are no token of the catalogue (case
// ignored, nor part of one), each once, in order: "<Numero>". The expansion leaves them as text.
QStringList VariablesInconnues(const Catalogue& catalogue, const QString& modele);
// "Variable inconnue : <Numero>", "Variables inconnues : <A>, <B>"; empty for none.
QString TexteVariablesInconnues(const QStringList& inconnues);

// The catalogue at `chemin`, read and compiled now: a run, a dry run or a preview refresh reads it
// once at its start and passes the result on, so that an edit of the file is seen by the next one.
CatalogueLu LitCatalogue(const CheminNatif& chemin);

} // namespace kalvimbra
