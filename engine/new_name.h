#pragma once

// The new name of one real file of the photo folder, and the shot date of a photo.

#include "engine/dialogs.h"
#include "engine/renaming.h"
#include "support/file_system.h"
#include "support/native_name.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kalvimbra {

// 1 January 2000 00:00:00: the shot date of a photo whose EXIF date is missing or unreadable.
QDateTime DateClicheParDefaut();

// A date and a time of day as stored, without time zone: all that the engine itself needs of a
// shot date (sort keys, pictures), so that it makes no conversion to local time for it.
struct ChampsDateHeure {
    QDate jour;
    QTime heure;
};

// The shot dates of one rename run: while `enregistre` is set (the sort by shot date), each
// photo's answer is kept; its next DateCliche (the new name) takes it back instead of reading the
// file again, and shows its message again, so that each photo is read once per run. The caller
// names the file of its list that each DateCliche is about (`place`): answers are kept by that
// index, and given back only for the same name.
class MemoireDatesCliche {
public:
    struct Reponse {
        ChampsDateHeure champs;
        QString message; // message A or B, empty when none was shown
    };

    void enregistre(bool oui) { enregistre_ = oui; }
    bool enregistre() const { return enregistre_; }
    void prevoit(qsizetype nombreFichiers) { gardees_.resize(std::size_t(nombreFichiers)); }
    void place(qsizetype indexFichier) { index_ = indexFichier; }

    void garde(const NomNatif& Nom, Reponse reponse) {
        if (index_ < 0)
            return;
        if (std::size_t(index_) >= gardees_.size())
            gardees_.resize(std::size_t(index_) + 1);
        gardees_[std::size_t(index_)] = {Nom.octets, std::move(reponse)};
    }
    // The answer kept for the placed file, removed from the memory; nothing when there is none.
    std::optional<Reponse> reprend(const NomNatif& Nom) {
        if (index_ < 0 || std::size_t(index_) >= gardees_.size())
            return std::nullopt;
        Gardee& gardee = gardees_[std::size_t(index_)];
        if (!gardee.reponse || gardee.nom != Nom.octets)
            return std::nullopt;
        Reponse reponse = std::move(*gardee.reponse);
        gardee = {};
        return reponse;
    }

private:
    struct Gardee {
        QByteArray nom;
        std::optional<Reponse> reponse;
    };
    bool enregistre_ = false;
    qsizetype index_ = -1;
    std::vector<Gardee> gardees_;
};

// Everything NouveauNom needs besides the file: the template and options, the number of files the
// list shows (the width of the running number), and the seams.
struct ContexteNommage {
    ReglagesModele reglages;
    int nombreFichiersListe = 0;
    SystemeFichiers* systeme = nullptr;    // the machine's when null
    Dialogues* dialogues = nullptr;        // the shot-date messages; none shown when null
    QString cheminExifIni;                 // the EXIF display rules; the data folder's when empty
    MemoireDatesCliche* memoire = nullptr; // within a rename run; every reading is fresh when null
};

// The shot date-time of the photo Repert + Nom (extension JPG, JPEG or JPE in any case), from
// its EXIF DateTimeDigitized (0x9004), or DateTimeOriginal (0x9003) when the first is missing,
// "?" or empty; never fails: DateClicheParDefaut() when there is none, after message A or B when
// the stored text cannot be understood. Years 100 to 9999 are accepted. A local time that falls
// into a daylight-saving gap gives a QDateTime that is not valid but whose date() and time() hold
// the photo's own fields: build sort keys from those, not from toString() or comparisons.
QDateTime DateCliche(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom);
// The same reading and messages, as fields: DateCliche gives QDateTime(jour, heure).
ChampsDateHeure ChampsDateCliche(const ContexteNommage& contexte, const QString& Repert,
                                 const NomNatif& Nom);

// A text whose ordinal order is the time order: "yyyyMMddHHmmss" of the date and the time as
// stored (a local time in the daylight-saving gap keeps its own fields); a part that is not
// valid gives the empty text, as QDate::toString and QTime::toString do.
QString CleDateHeure(const ChampsDateHeure& champs);
inline QString CleDateHeure(const QDateTime& dateHeure) {
    return CleDateHeure(ChampsDateHeure{dateHeure.date(), dateHeure.time()});
}

// The new base name of Repert + Nom numbered t + 1. When the file's dates cannot be read, the
// result's error is DatesIllisibles ("Impossible de lire les dates du fichier ...").
NomGenere NouveauNom(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                     qint32 t);
// The same with the file's dates already read by the caller (ok or not).
NomGenere NouveauNom(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                     qint32 t, const DatesFichier& dates);

} // namespace kalvimbra
