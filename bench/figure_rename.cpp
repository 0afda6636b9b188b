// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/system_floor.h"
#include "bench/timing.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sched.h>

namespace kalvimbra::bench {

namespace {

// Times the rename command, its dry run and jhead on folders of n photos, each against a floor of
// bare system calls. MesureRenommage works in rounds: every time is stored in a Tours beside the
// floor taken just before it in the same folder, and the ratio of a row is the median of its
// rounds' ratios. A rename uses up its folder, so the floor is undone before the command runs, and
// each further row gets a new copy. An error in m.erreur ends the rounds and leaves the medians
// unset; AjouteLignes then prints rows that carry the reason instead of a figure.
int RepetitionsPour(int n, int imposees) {
    // A count given by the caller wins; 0 or less lets the size decide, from 9 rounds at 1,000
    // photos to 5 at 10,000 and 3 beyond.
    if (imposees > 0)
        return imposees;
    return n <= 1000 ? 9 : n <= 10000 ? 5 : 3;
}

// One timed run of the request; it is built beforehand, as the window holds the list.
double LanceDemande(const DemandeRenommage& demande, int n, QString& erreur) {
    DialoguesOui dialogues;
    SansProgression progression;
    ResultatRenommage resultat;
    const double secondes = Chronometre([&] {
        resultat = RenommeFichiers(demande, dialogues, progression, SystemeFichiersLocal());
    });
    // Checked after the clock has stopped, so the check costs the figure nothing. `erreur` is
    // assigned on every call, empty on success; a failed run also leaves its -1 in the row's
    // times.
    erreur = VerifieResultat(resultat, n, demande.simulation);
    return erreur.isEmpty() ? secondes : -1;
}

double LanceCommande(const QString& dossier, const QStringList& noms,
                     const JetonsCatalogue& catalogue, bool simulation, QString& erreur) {
    // The request is an argument, so it is complete before LanceDemande starts the clock. The
    // number of names is the number of renames the result must show.
    return LanceDemande(DemandeParDateCliche(dossier, noms, catalogue, simulation),
                        int(noms.size()), erreur);
}

// jhead renaming the folder's photos by their EXIF date, as a peer to measure against; -1 when it
// is not installed or did not rename every photo.
double LanceJhead(const QString& dossier, const QStringList& noms) {
    static const QString programme = QStandardPaths::findExecutable("jhead");
    if (programme.isEmpty())
        return -1;
    QProcess processus;
    // The names are passed without their folder, so jhead must run inside it.
    processus.setWorkingDirectory(dossier);
    processus.setStandardOutputFile(QProcess::nullDevice());
    processus.setStandardErrorFile(QProcess::nullDevice());
    const double secondes = Chronometre([&] {
        // Starting the process is part of the time, as it is for a user.
        processus.start(programme, QStringList{"-q", "-n%Y%m%d-%H%M%S"} + noms);
        processus.waitForFinished(-1);
    });
    // Success is judged by the folder: no IMG_ name may remain. A program that failed to start
    // leaves them all in place and so gives -1 too.
    const bool ok = processus.exitStatus() == QProcess::NormalExit &&
                    QDir(dossier).entryList({"IMG_*"}, QDir::Files).isEmpty();
    return ok ? secondes : -1;
}

// `mesure()` with the process held to its first `coeurs` processors, as `taskset -c 0-N` would
// (the threads a run starts inherit it); -1 when the process has fewer.
template <typename Mesure> double SurCoeurs(int coeurs, Mesure&& mesure) {
    cpu_set_t avant;
    // Pid 0 means the calling thread. Its present mask is kept in `avant`, both to count the
    // processors it may use and to restore it afterwards.
    if (sched_getaffinity(0, sizeof avant, &avant) != 0 || CPU_COUNT(&avant) < coeurs)
        return -1;
    cpu_set_t pris;
    CPU_ZERO(&pris);
    // Picks from the allowed processors, not blindly from 0: with 4 to 7 allowed and two wanted,
    // it takes 4 and 5.
    for (int cpu = 0, nombre = 0; cpu < CPU_SETSIZE && nombre < coeurs; ++cpu) {
        if (CPU_ISSET(cpu, &avant)) {
            CPU_SET(cpu, &pris);
            ++nombre;
        }
    }
    if (sched_setaffinity(0, sizeof pris, &pris) != 0)
        return -1;
    const double secondes = mesure();
    // Without this, later rows would stay confined, and a call for 4 processors after one for 2
    // would find too few and return -1.
    sched_setaffinity(0, sizeof avant, &avant);
    return secondes;
}

// The command with TZ set, as a user who sets it runs it (the benchmark itself runs without, as
// on a desktop).
double AvecTz(const std::function<double()>& mesure) {
    setenv("TZ", "Europe/Paris", 1);
    const double secondes = mesure();
    // Removes the variable and does not put back an earlier value, so TZ must be unset when this
    // is called.
    unsetenv("TZ");
    return secondes;
}

// A fresh folder of `n` photos for one figure; its names, empty on failure.
QStringList NouveauDossier(const QString& dossier, int n) {
    QDir().mkpath(dossier);
    const QStringList noms = EcritDossierPhotos(dossier, n);
    // Done before anything is timed, so that writing the photos weighs less on the first measure.
    VideCachesEcriture(dossier);
    return noms;
}

// The times of one row and, round by round, the floor measured on the same copy right before.
struct Tours {
    // Same index, same round, in both lists; ajoute keeps them the same length.
    std::vector<double> temps;
    std::vector<double> planchers;

    void ajoute(double t, double plancher) {
        temps.push_back(t);
        planchers.push_back(plancher);
    }

    // Not measured when any round failed (a negative time).
    Rangee resume() const {
        const auto negatif = [](double v) { return v < 0; };
        // One failed round discards the whole row, and so does a row with no round at all;
        // AjouteLignes then shows the reason it is absent.
        if (temps.empty() || std::any_of(temps.begin(), temps.end(), negatif) ||
            std::any_of(planchers.begin(), planchers.end(), negatif))
            return {};
        // Ratios are taken round by round, so a slow moment that hits both sides cancels out.
        // Times 2, 3, 10 over floors 1, 1, 4 give 2, 3 and 2.5, hence 2.5, where the ratio of the
        // medians would be 3.
        std::vector<double> ratios;
        for (std::size_t i = 0; i < temps.size(); ++i)
            ratios.push_back(planchers[i] > 0 ? temps[i] / planchers[i] : NAN);
        return {Mediane(temps), Mediane(planchers), Mediane(ratios)};
    }
};

} // namespace

MesuresRenommage MesureRenommage(const ParametresBanc& p, int n) {
    MesuresRenommage m;
    m.n = n;
    if (!p.erreurCatalogue.isEmpty()) {
        m.erreur = p.erreurCatalogue;
        return m;
    }
    std::vector<double> planchers, lectures, planchersFroids;
    Tours commandes, simulations, jheads, deuxCoeurs, quatreCoeurs, nomsSansAnnulation, avecTz;
    Tours commandesFroides;
    // Exactly 10,000, not "at least": AjouteLignes tests the same value before it prints the extra
    // rows, so the two must change together.
    const bool grand = n == 10000;
    for (int r = 0; r < RepetitionsPour(n, p.repetitions); ++r) {
        const QString dossier = QString("%1/renommage-%2-%3").arg(p.racine).arg(n).arg(r);
        const QStringList noms = NouveauDossier(dossier, n);
        if (noms.isEmpty()) {
            m.erreur = "impossible d'écrire les photos dans " + dossier;
            break;
        }
        // The order matters: the read floor and the dry run leave the names alone, the rename
        // floor is undone, and the real command comes last because nothing puts its names back.
        lectures.push_back(PlancherLecture(dossier, noms));
        simulations.ajoute(LanceCommande(dossier, noms, p.catalogue, true, m.erreur),
                           lectures.back());
        planchers.push_back(PlancherRenommage(dossier, noms));
        // The command is given the original names, so they must be back before it runs.
        AnnulePlancherRenommage(dossier, noms);
        VideCachesEcriture(dossier);
        commandes.ajoute(LanceCommande(dossier, noms, p.catalogue, false, m.erreur),
                         planchers.back());
        SupprimeDossier(dossier);
        if (!m.erreur.isEmpty())
            break;
        // Each row on a fresh copy, after the floor has renamed its photos and back, as the
        // first copy's command: the row and its floor in the same state of the folder, a moment
        // apart.
        const auto surCopie = [&](Tours& tours, auto&& mesure) {
            // A copy that cannot be written adds no round, and after an error nothing more is
            // measured. The copy has the same names as the first folder, so `noms` still serves.
            if (!m.erreur.isEmpty() || NouveauDossier(dossier, n).isEmpty())
                return;
            const double plancher = PlancherRenommage(dossier, noms);
            AnnulePlancherRenommage(dossier, noms);
            VideCachesEcriture(dossier);
            tours.ajoute(mesure(), plancher);
            SupprimeDossier(dossier);
        };
        if (n <= 10000)
            surCopie(jheads, [&] { return LanceJhead(dossier, noms); });
        const auto commande = [&] {
            return LanceCommande(dossier, noms, p.catalogue, false, m.erreur);
        };
        if (grand) {
            surCopie(deuxCoeurs, [&] { return SurCoeurs(2, commande); });
            surCopie(quatreCoeurs, [&] { return SurCoeurs(4, commande); });
            // The request is built inside the measure, but before LanceDemande's clock. SurCoeurs
            // gives -1 on a machine with fewer than 4 processors without setting m.erreur, so only
            // this row goes missing.
            surCopie(nomsSansAnnulation, [&] {
                DemandeRenommage demande = DemandeParDateCliche(dossier, noms, p.catalogue, false);
                demande.tri = TriFichiers::ParNom;
                demande.fichierAnnulation = false;
                return SurCoeurs(4, [&] { return LanceDemande(demande, n, m.erreur); });
            });
            surCopie(avecTz, [&] { return AvecTz(commande); });
        }
        // Three cold rounds at most, and once the cache has refused to be dropped, the note stops
        // further attempts.
        if (grand && p.froid && r < 3 && m.noteFroid.isEmpty() &&
            !NouveauDossier(dossier, n).isEmpty()) {
            if (VideCachesLecture(dossier)) {
                planchersFroids.push_back(PlancherRenommage(dossier, noms));
                AnnulePlancherRenommage(dossier, noms);
                // The floor has just read the photos back into the page cache, so it must be
                // dropped again for the command to start cold.
                VideCachesLecture(dossier);
                commandesFroides.ajoute(LanceCommande(dossier, noms, p.catalogue, false, m.erreur),
                                        planchersFroids.back());
            } else {
                // A note, not an error: the warm figures go on.
                m.noteFroid = "the page cache could not be dropped (needs root)";
            }
            SupprimeDossier(dossier);
        }
        if (!m.erreur.isEmpty())
            break;
    }
    if (!m.erreur.isEmpty())
        return m;
    m.plancher = Mediane(planchers);
    m.plancherLecture = Mediane(lectures);
    m.commande = commandes.resume();
    m.simulation = simulations.resume();
    m.jhead = jheads.resume();
    m.deuxCoeurs = deuxCoeurs.resume();
    m.quatreCoeurs = quatreCoeurs.resume();
    m.nomSansAnnulation = nomsSansAnnulation.resume();
    m.avecTz = avecTz.resume();
    // -1 marks the absence of a cold floor, and AjouteLignes turns it into a ratio of NAN.
    m.plancherFroid = planchersFroids.empty() ? -1 : Mediane(planchersFroids);
    m.commandeFroide = commandesFroides.resume();
    if (grand && !p.froid && m.noteFroid.isEmpty())
        m.noteFroid = "measured by the full run only";
    return m;
}

void AjouteLignes(const MesuresRenommage& m, Rapport& rapport) {
    const QString nomPlancher = "open+read+close+rename";
    const QString nomLecture = "open+read+close";
    // The note column gives the error first, nothing for a measured row, and otherwise the reason
    // passed in.
    const auto rangee = [&](const QString& figure, const Rangee& r, const QString& plancher,
                            const QString& absente) {
        rapport.lignes.push_back({figure, m.n, r.temps, r.mesuree() ? r.ratio : NAN, plancher,
                                  !m.erreur.isEmpty() ? m.erreur
                                  : r.mesuree()       ? QString()
                                                      : absente});
    };
    rapport.lignes.push_back({"floor: open, read 4096, close, no-replace rename", m.n, m.plancher,
                              1.0, nomPlancher, m.erreur});
    rapport.lignes.push_back({"read-only floor: open, read 4096, close", m.n, m.plancherLecture,
                              1.0, nomLecture, m.erreur});
    rangee("rename command, shot-date sort, undo files", m.commande, nomPlancher, {});
    rangee("the same as a dry run", m.simulation, nomLecture, {});
    if (m.n <= 10000) {
        rangee("jhead -n (renames by EXIF date), the same kind of folder", m.jhead, nomPlancher,
               "jhead not installed (Debian package jhead)");
    }
    // The rows below are measured for 10,000 photos alone; other sizes would only print them as
    // absent.
    if (m.n != 10000)
        return;
    rangee("rename command on 4 processors (as taskset -c 0-3)", m.quatreCoeurs, nomPlancher,
           "fewer than 4 processors");
    rangee("rename command on 2 processors (as taskset -c 0,1)", m.deuxCoeurs, nomPlancher,
           "fewer than 2 processors");
    rangee("name sort, no undo files, on 4 processors", m.nomSansAnnulation, nomPlancher,
           "fewer than 4 processors");
    rangee("rename command with TZ=Europe/Paris set", m.avecTz, nomPlancher, {});
    rapport.lignes.push_back({"cold floor: the same, page cache dropped before", m.n,
                              m.plancherFroid, m.plancherFroid < 0 ? NAN : 1.0, "cold floor",
                              m.noteFroid});
    rangee("rename command, page cache dropped before", m.commandeFroide, "cold floor",
           m.noteFroid);
}

} // namespace kalvimbra::bench
