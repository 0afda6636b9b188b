#pragma once

// The variable catalogue, Parametres.dat: one variable a line, four fields separated by TAB
// (kind, description, token, pattern).

#include "engine/date_picture.h"
#include "support/file_state.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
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
};

// The kind named by field 1, compared exactly (case and accents count): "NomFichier",
// "RepFichier", "NumFichier", "DateCréation", "HeureCréation", "DateModif", "HeureModif",
// "DateCliché", "HeureCliché". Empty for any other text.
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
};

struct Catalogue {
    std::vector<VariableModele> variables; // in file order
};

// The variables of the lines, in order; lines of another kind or with an empty token are left
// out. Empty with `erreur` set when a line is too long to be split.
std::shared_ptr<const Catalogue> CompileCatalogue(const QStringList& lignes, const QString& chemin,
                                                  QString& erreur);

struct CatalogueLu {
    std::shared_ptr<const Catalogue> catalogue; // null when the file could not be read
    QString erreur; // "Impossible de lire le fichier <chemin> : <raison>"
};

// Keeps the last catalogue read and gives it again only while the file is provably the same:
// same size, times to the nanosecond, inode and device. A file changed less than two seconds
// before it was looked at may change again within the same timestamp tick, so its lines are read
// and compared until it has aged; on a system without those facts the lines are compared at
// every call.
class CacheCatalogue {
public:
    using Sonde = std::function<EtatFichier(const QString&)>;
    using Horloge = std::function<qint64()>; // nanoseconds since 1970, UTC

    CacheCatalogue(); // the real stat and the real clock
    CacheCatalogue(Sonde sonde, Horloge horloge);

    CatalogueLu lit(const QString& chemin);

    int lectures() const { return lectures_; }         // times the file was read
    int compilations() const { return compilations_; } // times its lines were compiled

private:
    Sonde sonde_;
    Horloge horloge_;
    QString chemin_;
    EtatFichier etat_;
    bool incertain_ = true;
    QStringList lignes_;
    std::shared_ptr<const Catalogue> catalogue_;
    int lectures_ = 0;
    int compilations_ = 0;
};

// The catalogue at `chemin`, through this thread's cache: an edit of the file is seen at the next
// call.
CatalogueLu LitCatalogue(const QString& chemin);

} // namespace kalvimbra
