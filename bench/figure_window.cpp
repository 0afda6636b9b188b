// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/system_floor.h"
#include "bench/timing.h"

#include "support/folder_listing.h"
#include "support/program_folder.h"
#include "window/file_table.h"
#include "window/folder_controls.h"
#include "window/preview_image.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>

namespace kalvimbra::bench {

namespace {

// An odd count, so that the median is one of the measured times.
constexpr int kRepetitions = 5;
// The preview frame of the window.
constexpr QSize kCadre(201, 137);

// The preview as the window loads it, or the whole picture.
QImage Decode(const QString& chemin, bool tailleCadre) {
    // Only the first route is given the frame; the second sets no scaled size, so the reader
    // decodes every pixel.
    if (tailleCadre)
        return ChargeImageApercu(chemin, kCadre);
    QImageReader lecteur(chemin);
    // Applies the orientation stored in the file, which QImageReader leaves alone by default.
    lecteur.setAutoTransform(true);
    return lecteur.read();
}

} // namespace

// Each round times the bare directory read, the listing and the filling one after the other, so a
// slow spell of the machine tends to weigh on the floor as well as on the figures. Medians are
// taken only if no round failed; otherwise the times stay at -1 and the rows carry the error.
MesuresListe MesureListe(const ParametresBanc& p, int n, Rapport& rapport) {
    MesuresListe m;
    m.n = n;
    const QString dossier = p.racine + "/liste";
    QDir().mkpath(dossier);
    if (EcritDossierPhotos(dossier, n).isEmpty())
        m.erreur = "impossible d'écrire les photos dans " + dossier;
    VideCachesEcriture(dossier);
    VueListeFichiers liste;
    liste.resize(250, 300);
    liste.show();
    const CheminNatif chemin = CheminNatif::depuisTexte(dossier);
    std::vector<double> planchers, listes, remplissages;
    for (int r = 0; r < kRepetitions && m.erreur.isEmpty(); ++r) {
        planchers.push_back(PlancherListage(dossier));
        bool ok = false;
        std::vector<NomNatif> noms;
        listes.push_back(Chronometre([&] { noms = ListeFichiers(chemin, FiltreParDefaut, &ok); }));
        // An incomplete listing would look fast, so a wrong count ends the measure.
        if (!ok || int(noms.size()) != n) {
            m.erreur = QString("ListeFichiers : %1 noms sur %2").arg(noms.size()).arg(n);
            break;
        }
        // Empties the list and lets it repaint outside the stopwatch; otherwise later rounds would
        // also be charged for removing the previous names.
        RemplitListeFichiers(liste, {});
        QApplication::processEvents();
        remplissages.push_back(Chronometre([&] {
            RemplitListeFichiers(liste, noms);
            liste.setCurrentRow(0);
            QApplication::processEvents(); // laid out and painted, as the user sees it
        }));
    }
    SupprimeDossier(dossier);
    if (m.erreur.isEmpty()) {
        m.plancher = Mediane(planchers);
        m.liste = Mediane(listes);
        m.remplissage = Mediane(remplissages);
    }
    const QString plancher = "opendir+readdir";
    rapport.lignes.push_back(
        {"listing floor: opendir, readdir", n, m.plancher, 1.0, plancher, m.erreur});
    // The ratio is to the directory read: 0.05 s over a floor of 0.02 s gives 2.5.
    rapport.lignes.push_back({"file list: ListeFichiers (filter, sort)", n, m.liste,
                              m.liste / m.plancher, plancher, m.erreur});
    rapport.lignes.push_back({"file list: RemplitListeFichiers, shown", n, m.remplissage,
                              m.remplissage / m.plancher, plancher, m.erreur});
    // This is the sum of the two medians, not the median of each round's sum.
    rapport.lignes.push_back({"file list: listed and filled", n, m.liste + m.remplissage,
                              (m.liste + m.remplissage) / m.plancher, plancher, m.erreur});
    return m;
}

// Decodes the same file both ways in each round, so the ratio of the two medians shows what share
// of a full decode the preview costs; below 1 the preview is cheaper.
MesuresApercu MesureApercu(const ParametresBanc& p, Rapport& rapport) {
    MesuresApercu m;
    const QString chemin = p.racine + "/IMG_24MP.jpg";
    if (!EcritGrandePhoto(chemin))
        m.erreur = "impossible d'écrire " + chemin;
    std::vector<double> cadres, complets;
    for (int r = 0; r < kRepetitions && m.erreur.isEmpty(); ++r) {
        QImage image;
        complets.push_back(Chronometre([&] { image = Decode(chemin, false); }));
        // The exact size proves that the reader did not fail or deliver a reduced picture.
        if (image.size() != QSize(6000, 4000))
            m.erreur = "décodage complet impossible";
        cadres.push_back(Chronometre([&] { image = Decode(chemin, true); }));
        // A null image measures 0 by 0 and would pass both size tests, hence the separate
        // isNull().
        if (image.width() > kCadre.width() || image.height() > kCadre.height() || image.isNull())
            m.erreur = "décodage à la taille du cadre impossible";
    }
    QFile::remove(chemin);
    if (m.erreur.isEmpty()) {
        m.cadre = Mediane(cadres);
        m.complet = Mediane(complets);
    }
    const QString plancher = "full decode";
    rapport.lignes.push_back(
        {"preview of a 24-megapixel JPEG: full decode", 1, m.complet, 1.0, plancher, m.erreur});
    rapport.lignes.push_back({"preview of a 24-megapixel JPEG: ChargeImageApercu 201x137", 1,
                              m.cadre, m.cadre / m.complet, plancher, m.erreur});
    return m;
}

} // namespace kalvimbra::bench
