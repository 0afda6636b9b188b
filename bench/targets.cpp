// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/targets.h"

#include "support/processors.h"

#include <algorithm>
#include <cmath>

namespace kalvimbra::bench {

namespace {

// Turns the measured figures into the report's verdicts and remarks. JugeObjectifs adds one row
// per target through Juge, which holds the common rule: a figure that is missing, negative or NaN
// shows as a dash and counts as neither measured nor met. Taille gives the rename figures of one
// batch size, or null when that size is absent or failed, and the rows that need it then carry
// NAN. NoteAppelsEnTrop works from the call tables already in the report, so these have to be
// filled before it runs.
QString Fois(double ratio) {
    return QString::number(ratio, 'f', 2) + "×";
}

// The ceiling itself passes, and INFINITY as ceiling lets through any measured value, for rows
// that only report. A ratio of 1.12 under a ceiling of 1.15 shows as "1.12×" and is met; -1 shows
// as a dash with both flags false. `texte` replaces the ratio only when the figure is valid.
Objectif Juge(const QString& quoi, const QString& cible, double valeur, double plafond, bool mesure,
              const QString& texte = {}) {
    const bool ok = mesure && valeur >= 0 && !std::isnan(valeur);
    return {quoi, cible, ok ? (texte.isEmpty() ? Fois(valeur) : texte) : QString("—"), ok,
            ok && valeur <= plafond};
}

// The pointer leads into the map of `m` and is good only as long as that map keeps the entry.
const MesuresRenommage* Taille(const Mesures& m, int n) {
    const auto trouve = m.renommage.find(n);
    return trouve == m.renommage.end() || !trouve->second.erreur.isEmpty() ? nullptr
                                                                           : &trouve->second;
}

} // namespace

void NoteTempsPropre(const Mesures& m, Rapport& rapport) {
    for (const auto& [n, r] : m.renommage) {
        if (!r.erreur.isEmpty())
            continue;
        // The texts go in through one call of arg, which replaces their markers in a single pass.
        // With 10,000 photos, 2.0 s for the command and 1.6 s for the floor, the remark gives 200
        // µs per file, 160 µs of floor and 40 µs beyond it.
        rapport.remarques << QString("Rename command, %L1 photos: %2 per file, of which the floor "
                                     "is %3; the other %4 are the program's own work and the "
                                     "calls it makes beyond the floor's. Dry run: %5 per file, "
                                     "the read-only floor %6.")
                                 .arg(n)
                                 .arg(Duree(r.commande.temps / n), Duree(r.commande.plancher / n),
                                      Duree((r.commande.temps - r.commande.plancher) / n),
                                      Duree(r.simulation.temps / n),
                                      Duree(r.simulation.plancher / n));
    }
}

void JugeObjectifs(const Mesures& m, Rapport& rapport) {
    const MesuresRenommage* dix = Taille(m, 10000);
    const MesuresRenommage* cent = Taille(m, 100000);
    auto& o = rapport.objectifs;
    const int coeurs = ProcesseursDisponibles();
    const QString surCoeurs = QString(" (%1 processors here)").arg(coeurs);
    // Each row's ratio to the floors of its own copies.
    const auto rangee = [&](const QString& quoi, const QString& cible, const Rangee* r,
                            double plafond) {
        // A null row is still added, as a dash, so the report keeps the same targets in the same
        // order whatever was measured.
        o.push_back(Juge(quoi, cible, r ? r->ratio : NAN, plafond, r && r->mesuree()));
    };
    // Under four processors the ceiling becomes INFINITY: the figure is shown, but the target
    // cannot fail on it.
    rangee("rename command, 10,000 photos, shot-date sort, both undo files, every processor",
           "≤ 1.15× the floor on 4 processors or more" + surCoeurs, dix ? &dix->commande : nullptr,
           coeurs >= 4 ? 1.15 : INFINITY);
    rangee("the same on 4 processors", "≤ 1.15× the floor", dix ? &dix->quatreCoeurs : nullptr,
           1.15);
    rangee("the same on 2 processors", "≤ 1.30× the floor", dix ? &dix->deuxCoeurs : nullptr, 1.30);
    rangee("name sort, no undo files, 10,000 photos, 4 processors", "≤ 1.05× the floor",
           dix ? &dix->nomSansAnnulation : nullptr, 1.05);
    // Every rename row against jhead, each as its ratio to its own floors: the slowest of them.
    double plusLent = NAN;
    if (dix && dix->jhead.mesuree()) {
        // The maximum has to start from a number: std::max with NAN as its first argument would
        // keep NAN. A row at 1.10× its floor with jhead at 4.40× gives 0.25, and the largest such
        // quotient is kept. Rows not measured are passed over.
        plusLent = 0;
        for (const Rangee* r :
             {&dix->commande, &dix->quatreCoeurs, &dix->deuxCoeurs, &dix->nomSansAnnulation})
            plusLent = r->mesuree() ? std::max(plusLent, r->ratio / dix->jhead.ratio) : plusLent;
    }
    // Juge accepts a value equal to its ceiling, so 0.999 is used to make a tie with jhead, 1.00,
    // miss the target.
    o.push_back(Juge("every rename row against jhead renaming by date, 10,000 photos",
                     "ahead of jhead (< 1× its time)", plusLent, 0.999, dix && dix->jhead.mesuree(),
                     std::isnan(plusLent)
                         ? QString()
                         : Fois(plusLent) + " jhead's, the slowest (each to its own floors)"));
    rangee("dry run, 10,000 photos",
           "≤ 0.5× the read-only floor on 4 processors or more" + surCoeurs,
           dix ? &dix->simulation : nullptr, coeurs >= 4 ? 0.5 : INFINITY);
    // Widened to 64 bits before the product. With 4 threads the limit is 40 and the ceiling passed
    // to Juge is 39, since the target says "fewer than": 39 calls pass, 40 do not.
    const qint64 plafondFutex = qint64(m.appels.fils) * 10;
    o.push_back(
        Juge(QString("futex calls, rename command on %L1 photos, %2 reading threads, TZ unset")
                 .arg(m.appels.n)
                 .arg(m.appels.fils),
             QString("fewer than threads × 10 (%1)").arg(plafondFutex), double(m.appels.futex),
             double(plafondFutex) - 1, m.appels.futex >= 0, QString::number(m.appels.futex)));
    o.push_back(Juge("system calls per file, rename command, beyond a run without it",
                     "reported (the floor makes 4)", m.appels.parFichier, INFINITY,
                     m.appels.parFichier >= 0, QString::number(m.appels.parFichier, 'f', 2)));
    // Only the figure of kalvimbra-cli decides this row; the probe's two figures appear in its
    // text alone. The factor 1.048576 is 2^20 / 10^6, turning binary megabytes into decimal ones:
    // 40 becomes 41.9, under the ceiling of 45.
    const bool memoire = m.memoire.erreur.isEmpty() && m.memoire.cli > 0;
    o.push_back(Juge("peak memory, kalvimbra-cli rename, 100,000 photos (its maximum resident set, "
                     "/usr/bin/time)",
                     "≤ 45 MB", m.memoire.cli * 1.048576, 45, memoire,
                     memoire ? QString("%1 MB (the benchmark's probe: %2 MB, %3 MB of it before "
                                       "the run)")
                                   .arg(m.memoire.cli * 1.048576, 0, 'f', 1)
                                   .arg(m.memoire.commande * 1.048576, 0, 'f', 1)
                                   .arg(m.memoire.sansCommande * 1.048576, 0, 'f', 1)
                             : QString()));
    rangee("rename command, cold cache (page cache dropped before each run)",
           "≤ 0.7× the cold floor", dix ? &dix->commandeFroide : nullptr, 0.7);
    // Sets the growth of the floor beside that of the command, so that a reader can tell a
    // slowdown of the system from one of the program. Times of 20.4 s and 2 s give 10.20×, where
    // exact linearity would give 10.00×.
    const auto lineaire = [&](double grand, double petit, double plancherGrand,
                              double plancherPetit) {
        return Fois(grand / petit) + " (its floor: " + Fois(plancherGrand / plancherPetit) + ")";
    };
    // Both pointers are tested again before each use, because the arguments are evaluated before
    // Juge can look at its `mesure` flag.
    o.push_back(Juge("rename command linear in N: 100,000 against 10,000 photos", "≤ 10.5×",
                     dix && cent ? cent->commande.temps / dix->commande.temps : NAN, 10.5,
                     dix && cent,
                     dix && cent ? lineaire(cent->commande.temps, dix->commande.temps,
                                            cent->plancher, dix->plancher)
                                 : QString()));
    o.push_back(Juge("dry run linear in N: 100,000 against 10,000 photos", "≤ 10.5×",
                     dix && cent ? cent->simulation.temps / dix->simulation.temps : NAN, 10.5,
                     dix && cent,
                     dix && cent ? lineaire(cent->simulation.temps, dix->simulation.temps,
                                            cent->plancherLecture, dix->plancherLecture)
                                 : QString()));
    // A run on fewer files than the target names does not count as measured, however quick it was.
    const bool listeMesuree = m.liste.n >= 100000 && m.liste.erreur.isEmpty();
    const double liste = m.liste.liste + m.liste.remplissage;
    o.push_back(Juge("file list of 100,000 files listed and filled", "< 1 s", liste, 1.0,
                     listeMesuree, Duree(liste)));
    // The same run serves the next two rows, but only the latency row also asks for the
    // four-processor condition.
    const bool tableau = m.tableau.n >= 10000 && m.tableau.erreur.isEmpty();
    o.push_back(Juge("table of 10,000 new names right after the last keystroke, 4 processors",
                     "≤ 150 ms", m.tableau.latenceMax, 0.150, tableau && m.tableau.quatreCoeurs,
                     Duree(m.tableau.latenceMax)));
    // The worse of the two figures is judged, so neither can hide behind the other.
    o.push_back(Juge("window's thread held while typing over 10,000 files", "≤ 16 ms",
                     std::max(m.tableau.touche, m.tableau.boucle), 0.016, tableau,
                     Duree(std::max(m.tableau.touche, m.tableau.boucle))));
    // A full decode of 0 s is taken as not measured, which also keeps the division below from
    // having a zero divisor.
    const bool apercu = m.apercu.erreur.isEmpty() && m.apercu.complet > 0;
    o.push_back(Juge("preview of a 24-megapixel JPEG at the frame's size", "≤ 0.25× a full decode",
                     apercu ? m.apercu.cadre / m.apercu.complet : NAN, 0.25, apercu));
}

void NoteAppelsEnTrop(Rapport& rapport) {
    // What the floors themselves call per file.
    const std::map<QString, double> plancherRenommage{
        {"openat", 1}, {"read", 1}, {"close", 1}, {"renameat2", 1}};
    const std::map<QString, double> plancherLecture{{"openat", 1}, {"read", 1}, {"close", 1}};
    for (const TableAppels& t : rapport.appels) {
        // Tables are picked by the wording of their titles: a title that no longer ends in "system
        // calls" loses its remark without any error, and one that no longer starts with "Dry run"
        // is compared with the rename floor.
        if (!t.titre.endsWith("system calls") || t.comptes.empty())
            continue;
        const bool simulation = t.titre.startsWith("Dry run");
        const auto& plancher = simulation ? plancherLecture : plancherRenommage;
        double total = 0, enTrop = 0;
        QStringList details;
        for (const TableAppels::Compte& c : t.comptes) {
            total += c.parFichier;
            const auto base = plancher.find(c.appel);
            // A call the floor does not make counts in full. With openat at 1.30 and fstat at 0.10
            // per file, the surpluses are 0.30 and 0.10.
            const double surplus = c.parFichier - (base == plancher.end() ? 0 : base->second);
            // Below 0.005 the surplus would print as 0.00. The test also leaves out calls made
            // less often than in the floor, so a shortfall on one call does not offset the excess
            // on another.
            if (surplus >= 0.005) {
                enTrop += surplus;
                details << QString("`%1` %2").arg(c.appel).arg(surplus, 0, 'f', 2);
            }
        }
        // The number of entries serves as the floor's total because each of its calls is made once
        // per file.
        rapport.remarques << QString("%1: %2 system calls per file, the floor makes %3; beyond "
                                     "the floor's: %4.")
                                 .arg(simulation ? "Dry run" : "Rename command")
                                 .arg(total, 0, 'f', 2)
                                 .arg(plancher.size())
                                 .arg(details.isEmpty() ? "none" : details.join(", "));
    }
}

} // namespace kalvimbra::bench
