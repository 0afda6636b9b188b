// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/timing.h"

#include "engine/renaming.h"
#include "exif/exif_reader.h"
#include "support/ini_file.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace kalvimbra::bench {

namespace {

// Times calls too short to be clocked singly: each is repeated thousands of times in a row, and
// the median of seven such series is divided by the number of calls. MesureExif reads one photo
// from its path and from memory, with and without display rules; MesureNomFichierGenere makes one
// name from fixed facts. What a run prepares once is made before the clock starts, and the last
// result is kept to be checked or shown in the note.
constexpr int kRepetitions = 7;

// The median time of one call, from repetitions of `appels` calls each.
template <class Appel> double TempsParAppel(int appels, Appel&& appel) {
    std::vector<double> mesures;
    for (int r = 0; r < kRepetitions; ++r)
        mesures.push_back(Chronometre([&] {
            for (int i = 0; i < appels; ++i)
                appel();
        }));
    // A median series of 0.01 s for 5,000 calls gives 2 µs a call.
    return Mediane(mesures) / appels;
}

// One photo read as the engine reads it: a fresh reader given the display rules that the run
// read once, one reading, the shot date asked.
struct LectureExif {
    // Shared by every reader made below, so the rules are not parsed again for each photo.
    std::shared_ptr<const IniFile> regles;
    QString chemin;
    QByteArray octets;
    bool depuisFichier;
    // Overwritten by each call; MesureExif checks what the last one left.
    QString date;
    void operator()() {
        // A new reader for each call, so nothing it holds from one reading can speed up the next.
        clsEXIF exif(regles);
        if (depuisFichier)
            exif.setImageFile(chemin);
        else
            exif.setImageBytes(chemin, octets);
        exif.MetaInfo(TagDateTimeDigitized, date);
    }
};

} // namespace

bool EcritExifIni(const QString& chemin, int sections) {
    QByteArray texte = "; display rules of the benchmark: many lookups, no value changed\r\n";
    for (int s = 0; s < sections; ++s) {
        // Real tag names come first, then made-up ones once the catalogue runs out; section 400,
        // if past its end, would be "Tag #60400". Adding the index keeps the made-up names
        // distinct.
        const QString nom = s < int(ExifTagCatalogue.size())
                                ? ExifTagCatalogue[size_t(s)].name.toString()
                                : QString("Tag #%1").arg(60000 + s);
        texte += "[" + nom.toLatin1() + "]\r\n";
        // Four keys that a photo's values are not meant to match, so lookups cost time but change
        // no text.
        for (int k = 0; k < 4; ++k)
            texte += QByteArray("aucune valeur ") + QByteArray::number(k) + "=libellé\r\n";
        texte += "Format=@X\r\n\r\n";
    }
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size();
}

void MesureExif(const ParametresBanc& p, const Planchers& planchers, Rapport& rapport) {
    const QString dossier = p.racine + "/exif";
    QDir().mkpath(dossier);
    const QString chemin = dossier + "/IMG_00001.jpg";
    const QByteArray photo = PhotoAvecDate(QDateTime(QDate(2003, 11, 29), QTime(7, 55, 0)));
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(photo) != photo.size())
        return;
    // Closing flushes QFile's buffer; the readings by path below could otherwise find an
    // incomplete photo.
    fichier.close();
    // A path at which nothing is written here, to stand for a user without the file.
    const QString sansIni = dossier + "/aucun-exif.ini";
    for (const auto& [ini, libelle] :
         {std::pair{sansIni, QString("no exif.ini")},
          std::pair{p.exifIni50, QString("exif.ini of 50 sections")}}) {
        const auto regles =
            std::make_shared<const IniFile>(IniFile::FromFile(CheminNatif::depuisTexte(ini)));
        for (const bool depuisFichier : {false, true}) {
            LectureExif lecture{regles, chemin, photo, depuisFichier, {}};
            // `lecture` is passed by reference, so its date is still filled in after the series;
            // on a copy it would stay empty here and the note would report a wrong date.
            const double temps = TempsParAppel(depuisFichier ? 2000 : 5000, lecture);
            const QString figure =
                QString("clsEXIF %1, %2")
                    .arg(depuisFichier ? "setImageFile" : "setImageBytes", libelle);
            const QString note = lecture.date == "2003:11:29 07:55:00"
                                     ? QString()
                                     : "wrong date read: '" + lecture.date + "'";
            // Both ways of reading are set against the same floor, though setImageBytes is handed
            // bytes already in memory.
            rapport.lignes.push_back(
                {figure, 1, temps, temps / planchers.lecture, "open+read+close of one file", note});
        }
    }
}

void MesureNomFichierGenere(const ParametresBanc& p, const Planchers& planchers, Rapport& rapport) {
    const QString figure = "NomFichierGenere, shipped catalogue, 5 tokens";
    if (!p.erreurCatalogue.isEmpty()) {
        // The row is still added, with -1 and NAN, so that the report shows why the figure is
        // missing.
        rapport.lignes.push_back({figure, 1, -1, NAN, {}, p.erreurCatalogue});
        return;
    }
    const CatalogueLu catalogue = LitCatalogue(CheminNatif::depuisTexte(p.catalogue.chemin));
    if (!catalogue.catalogue) {
        rapport.lignes.push_back({figure, 1, -1, NAN, {}, catalogue.erreur});
        return;
    }
    ReglagesModele reglages;
    reglages.Modele = ModeleCinqJetons(p.catalogue);
    reglages.Dossier = p.racine + "/Vacances d'été";
    // The catalogue and the prepared template are a run's, read and made once.
    const ModelePrepare modele(reglages);
    // The same facts serve every call, so the series times the making of the name alone.
    FaitsFichier faits;
    faits.Num = "00042";
    faits.DateHeureModification = QDateTime(QDate(2021, 3, 2), QTime(18, 4, 5));
    faits.DateHeureCreation = faits.DateHeureModification;
    faits.DateHeureCliche = QDateTime(QDate(2021, 3, 1), QTime(9, 30, 0));
    faits.NomFichier = "IMG_00042";
    // Declared outside the timed lambda, so that the last name, or its error, can go into the
    // note.
    NomGenere nom;
    const double temps =
        TempsParAppel(10000, [&] { nom = NomFichierGenere(*catalogue.catalogue, modele, faits); });
    rapport.lignes.push_back(
        {figure, 1, temps, temps / planchers.renommage, "open+read+close+rename of one file",
         nom.ok() ? "\"" + reglages.Modele + "\" → \"" + nom.nom + "\"" : nom.erreur});
}

} // namespace kalvimbra::bench
