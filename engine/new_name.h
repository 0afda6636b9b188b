// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The new name of one real file of the photo folder, and the shot date of a photo.

#include "engine/dialogs.h"
#include "engine/renaming.h"
#include "exif/shot_date_source.h"
#include "support/file_reading.h"
#include "support/ini_file.h"
#include "support/local_time_rules.h"
#include "support/native_name.h"
#include "support/rare_text.h"

#include <QDateTime>
#include <memory>

namespace kalvimbra {

// A date and a time of day as stored, without time zone: all that the engine itself needs of a
// shot date (sort keys, pictures), so that it makes no conversion to local time for it.
struct ChampsDateHeure {
    QDate jour;
    QTime heure;
};

// Everything NouveauNom needs besides the file, loaded once per run, dry run or
// preview refresh: the prepared template, the catalogue, the display rules of the EXIF values,
// the number of files the list shows (the width of the running number), and the seams.
struct ContexteNommage {
    ContexteNommage(const ReglagesModele& reglages, int nombreFichiersListe, CatalogueLu catalogue,
                    std::shared_ptr<const IniFile> reglesExif, LectureFichiers& systeme);

    ModelePrepare modele;
    int nombreFichiersListe = 0;
    HeureFilm heureFilm = HeureFilm::Utc; // from the settings: how a movie-header time is taken
    CatalogueLu catalogue;                // or why it could not be read
    std::shared_ptr<const IniFile> reglesExif; // never null; empty when there is no file
    // The zone's rules, read with the context: movie-header times in local time on any thread.
    std::shared_ptr<const ReglesHeureLocale> heureLocale; // never null
    LectureFichiers& systeme;       // every file of the folder is read through it, nothing written
    Dialogues* dialogues = nullptr; // the shot-date messages; none shown when null
};

// The context with its data files read now, once: the catalogue from reglages.CheminParametres
// (unless `catalogue` is given), the display rules from `cheminExifIni` (the data folder's
// exif.ini when empty); the folder's files read through `systeme`.
ContexteNommage ContexteCharge(const ReglagesModele& reglages, int nombreFichiersListe,
                               const CheminNatif& cheminExifIni, LectureFichiers& systeme,
                               std::shared_ptr<const Catalogue> catalogue = nullptr);

// What is read of one file before its new name is made: whether it is there, its dates (one
// query), and its shot date with the message that date calls for and where it came from. Reading
// shows nothing and touches nothing shared but the file system, so that files can be read on
// several threads.
// A run holds one per listed file: the texts that most files leave empty are TexteRare, the
// small members last (88 bytes).
struct FaitsLus {
    DatesFichier dates;     // ok when they could be read
    ChampsDateHeure cliche; // the shot date read, shifted, or the date of a photo without one
    TexteRare message;      // the shot-date message of that answer; empty when it calls for none
    std::vector<std::pair<qint32, QString>> textesExif; // the catalogue's EXIF tags, as named
    TexteRare sousSecondes;                             // the digits of the shot date's sub-seconds
    // Where the shot date came from; Aucune when it is the fallback date (a message included);
    // NomDuFichier or DateModification for a photo without one that the settings date that way.
    SourceDateCliche sourceCliche = SourceDateCliche::Aucune;
    bool existe = false;
};
// What the facts of a file depend on besides the file itself: the tags read beside its shot
// date, the clock shift, the date given to a photo without one, how a movie's header time is
// taken. Facts read with one context are those another context with the same key would read
// (the display rules of exif.ini aside), so that a plan for another template can keep them.
struct CleFaits {
    std::vector<qint32> tags;
    qint64 decalage = 0;
    QString modeleDecale;
    PhotosSansDate sansDate = PhotosSansDate::An2000;
    HeureFilm heureFilm = HeureFilm::Utc;
    bool operator==(const CleFaits&) const = default;
};
CleFaits CleFaitsDe(const ContexteNommage& contexte);

// The facts of `dossier` + Nom. A file that is not there is not read further. The shot date is
// then shifted by the template's clock shift (a photo of ModeleDecale alone when it is set), or,
// for a photo without one and the option that says so, taken from its name or its modification
// date.
// The shot date read is the photo's, whatever its extension, in any container that
// exif/containers.h recognises by the file's first bytes: its EXIF DateTimeOriginal (0x9003), or
// DateTimeDigitized (0x9004) when the first is missing, blank, "?" or all zeros; when the file
// has neither, the date its container holds elsewhere (exif/shot_date.h). 1 January 2000
// 00:00:00 when there is none, with a message when the stored text cannot be understood ("... qui
// est <texte>." for a text of another shape than "YYYY:MM:DD HH:MM:SS", "... qui est '<texte>'."
// for a date that does not exist). Years 100 to 9999 are accepted. A local time that falls into a
// daylight-saving gap keeps the photo's own fields: build sort keys from them (CleDateHeure), not
// from a QDateTime's toString() or comparisons.
FaitsLus LitFaits(const ContexteNommage& contexte, const CheminNatif& dossier, const NomNatif& Nom);

// The example file's facts (FaitsExemple) as the naming options make a photo's: its number is
// the first number, and its shot date is shifted as LitFaits shifts one of its camera's.
FaitsFichier FaitsExempleSelonReglages(const ReglagesModele& reglages);

// A text whose ordinal order is the time order: "yyyyMMddHHmmss" of the date and the time as
// stored (a local time in the daylight-saving gap keeps its own fields); a part that is not
// valid gives the empty text, as QDate::toString and QTime::toString do.
QString CleDateHeure(const ChampsDateHeure& champs);
inline QString CleDateHeure(const QDateTime& dateHeure) {
    return CleDateHeure(ChampsDateHeure{dateHeure.date(), dateHeure.time()});
}

// The whole new name of the file `ancien`: the generated base, then "." and the old extension (its
// text after the last point) in the chosen case, upper case by default; the base alone for a file
// without an extension (never a final ".").
QString NomAvecExtension(const QString& base, const QString& ancien,
                         CasseExtension casse = CasseExtension::Majuscules);

// The report line of a photo without a shot date that keeps its name (PhotosSansDate::GarderNom).
QString LigneGardeSansDate(const QString& ancien);

// The new base name of Repert + Nom numbered t + 1 (t + PremierNumero), from the facts read of it:
// its shot-date message is shown now. When the file's dates could not be read,
// the result's error is DatesIllisibles ("Impossible de lire les dates du fichier ...") and no
// message is shown.
NomGenere NouveauNom(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                     qint32 t, const FaitsLus& faits);
// The two halves of that NouveauNom, for a run that makes the names of its files ahead on several
// threads: the name alone, which shows nothing and reads nothing; then, on the calling thread when
// the file's turn comes, its message (none when the dates could not be read).
// `doublon` is the Doublon variable's value. A photo without a shot date that keeps its name gives
// its name all the same, with gardeSonNom set.
NomGenere NomDesFaits(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                      qint32 t, const FaitsLus& faits, const QString& doublon = {});
void MontreMessageCliche(const ContexteNommage& contexte, const FaitsLus& faits);

} // namespace kalvimbra
