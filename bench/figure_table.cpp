// SPDX-License-Identifier: GPL-3.0-or-later
// The table of new names while a template is typed: how soon after the last keystroke the table
// shows the template's names, and how long the window's thread is ever held meanwhile.

#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/timing.h"

#include "window/file_table.h"
#include "window/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace kalvimbra::bench {

namespace {

// Five rounds of six keys make 30 keystrokes, so the typed letters run from a to z and then start
// again, up to d.
constexpr int kTours = 5;
constexpr int kTouchesParTour = 6;
constexpr int kEntreTouchesMs = 90; // a quick typist: 11 keys a second

// The threads started from here on run on the first `processeurs` processors the process may use
// (as under taskset); the former set comes back with the object.
class Processeurs {
public:
    // Passing 0 addresses the calling thread, and threads it creates later inherit its set;
    // threads that already run keep theirs. If a call fails, actif_ stays false and the destructor
    // changes nothing.
    explicit Processeurs(int processeurs) {
#ifdef Q_OS_LINUX
        if (sched_getaffinity(0, sizeof(avant_), &avant_) != 0)
            return;
        cpu_set_t choisis;
        CPU_ZERO(&choisis);
        // Takes the lowest-numbered processors among those already allowed: with 2, 3, 5, 7 and 9
        // allowed and four wanted, the choice is 2, 3, 5 and 7. When fewer are allowed than
        // wanted, all of them are taken.
        for (int cpu = 0, pris = 0; cpu < CPU_SETSIZE && pris < processeurs; ++cpu) {
            if (CPU_ISSET(cpu, &avant_)) {
                CPU_SET(cpu, &choisis);
                ++pris;
            }
        }
        actif_ = sched_setaffinity(0, sizeof(choisis), &choisis) == 0;
#else
        (void)processeurs;
#endif
    }
    ~Processeurs() {
#ifdef Q_OS_LINUX
        // Restores only a set that was really narrowed, and only for the calling thread.
        if (actif_)
            sched_setaffinity(0, sizeof(avant_), &avant_);
#endif
    }
    bool actif() const {
        return actif_;
    }

private:
#ifdef Q_OS_LINUX
    cpu_set_t avant_{};
#endif
    bool actif_ = false;
};

// Runs the event loop until the condition holds; false after `limiteMs`.
bool TourneJusqua(const std::function<bool()>& condition, int limiteMs) {
    QElapsedTimer ecoule;
    ecoule.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // turning the loop at all.
    while (!condition()) {
        if (ecoule.elapsed() > limiteMs)
            return false;
        // processEvents returns as soon as nothing is pending, so the short sleep keeps this loop
        // from spinning on a processor the measured threads need. It also limits how finely a wait
        // can be timed, to a fraction of a millisecond.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// The condition never holds, so the loop turns for the whole duration and the false it returns is
// expected.
void Tourne(int dureeMs) {
    TourneJusqua([] { return false; }, dureeMs);
}

// The longest the event loop went without turning: a timer of 1 ms, the gap between two of its
// calls.
class SondeBoucle {
public:
    // The lambda captures this without a context object. That holds because the timer is a member
    // and cannot outlive the probe.
    SondeBoucle() {
        minuterie_.setTimerType(Qt::PreciseTimer);
        minuterie_.setInterval(1);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] {
            // The first tick after commence() has no predecessor and only starts the clock. Ticks
            // at 1, 2 and 32 ms then give gaps of 1 and 30 ms, and 0.030 s is kept.
            if (dernier_.isValid())
                plusLong_ = std::max(plusLong_, dernier_.nsecsElapsed() / 1e9);
            dernier_.start();
        });
    }
    // Invalidating the clock keeps the time since an earlier round from counting as a gap.
    void commence() {
        plusLong_ = 0;
        dernier_.invalidate();
        minuterie_.start();
    }
    // A gap is recorded by the tick that ends it, so the loop must turn again before this call or
    // a hold just before it is lost.
    double arrete() {
        minuterie_.stop();
        return plusLong_;
    }

private:
    QTimer minuterie_;
    QElapsedTimer dernier_;
    double plusLong_ = 0;
};

} // namespace

// The first failure is kept in m.erreur and makes the later steps skip themselves. The folder is
// still removed and the four rows are still added, carrying the error as their note.
MesuresTableau MesureTableau(const ParametresBanc& p, int n, Rapport& rapport) {
    MesuresTableau m;
    m.n = n;
    const QString dossier = p.racine + "/tableau";
    QDir().mkpath(dossier);
    if (!p.erreurCatalogue.isEmpty())
        m.erreur = p.erreurCatalogue;
    else if (EcritDossierPhotos(dossier, n).isEmpty())
        m.erreur = "impossible d'écrire les photos dans " + dossier;
    std::vector<double> latences;
    double touche = 0;
    double boucle = 0;
    {
        // Must come before the window is created, so that the threads the window starts inherit
        // the four processors. The enclosing block ends the restriction once the rounds are over.
        const Processeurs quatre(4);
        m.quatreCoeurs = quatre.actif();
        DialoguesOui dialogues;
        OptionsFenetre options;
        options.dossierDonnees = QFileInfo(p.catalogue.chemin).absolutePath();
        options.cheminReglages = p.racine + "/tableau.ini";
        options.dossierDepart = dossier;
        options.dialogues = &dialogues;
        options.messageDate = [](const QString&) { return ReponseMessageDate{}; };
        // Declared after the dialogues and options it is given, so that it is destroyed before
        // them, and while the processor restriction still holds.
        std::unique_ptr<frmPrincipal> fenetre;
        if (m.erreur.isEmpty()) {
            fenetre = CreeFenetrePrincipale(options);
            if (!fenetre)
                m.erreur = "la fenêtre ne démarre pas";
        }
        // Both pointers may be null without a window; they are used only while m.erreur is empty.
        auto* File1 = fenetre ? fenetre->findChild<VueListeFichiers*>("File1") : nullptr;
        auto* Combo1 = fenetre ? fenetre->findChild<QComboBox*>("Combo1") : nullptr;
        if (m.erreur.isEmpty()) {
            fenetre->show();
            Combo1->setEditText(ModeleDateNumero(p.catalogue));
            // Waits for the first complete table here, so that loading the folder is not counted
            // in any round.
            if (!fenetre->OuvreChemin(dossier) ||
                !TourneJusqua([&] { return fenetre->TableauAJour(); }, 120000) ||
                File1->count() != n)
                m.erreur = QString("le tableau ne montre pas les %L1 fichiers").arg(n);
        }
        SondeBoucle sonde;
        for (int tour = 0; tour < kTours && m.erreur.isEmpty(); ++tour) {
            Tourne(400); // the preview of the last round done
            Combo1->lineEdit()->setFocus();
            sonde.commence();
            for (int k = 0; k < kTouchesParTour; ++k) {
                // The letter continues from round to round: round 4, key 2 gives 26 % 26 = 0, an
                // a. The rounds end on f, l, r, x and d, so no two end alike.
                const QString texte(QChar(u'a' + (tour * kTouchesParTour + k) % 26));
                touche =
                    std::max(touche, Chronometre([&] {
                                 // sendEvent returns only after the handlers have run, so the
                                 // stopwatch covers the complete handling of the press and the
                                 // release.
                                 QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, texte);
                                 QApplication::sendEvent(Combo1->lineEdit(), &appui);
                                 QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, texte);
                                 QApplication::sendEvent(Combo1->lineEdit(), &relache);
                             }));
                // No pause follows the last key, because the latency clock has to start right
                // after it. The handling of that key is left out of the latency and counts in the
                // keystroke row.
                if (k + 1 < kTouchesParTour)
                    Tourne(kEntreTouchesMs);
            }
            QElapsedTimer depuis;
            depuis.start();
            // Right: the plan of the template as typed is the one shown, every row with its name.
            if (!TourneJusqua([&] { return fenetre->TableauAJour(); }, 60000)) {
                m.erreur = "le tableau ne suit pas la frappe";
                break;
            }
            latences.push_back(depuis.nsecsElapsed() / 1e9);
            // Looks at the last row, so a table filled only at its top does not pass. The
            // template's last letter shows that the keys reached the edit field.
            const QString nouveau =
                File1->model()->data(File1->indexDe(n - 1, ModelePlan::ColonneNouveau)).toString();
            if (nouveau.isEmpty() ||
                !Combo1->currentText().endsWith(
                    QChar(u'a' + (tour * kTouchesParTour + kTouchesParTour - 1) % 26)))
                m.erreur = "le tableau ne montre pas les noms du modèle tapé";
            Tourne(300); // the preview's refresh, 200 ms after the last key, is measured too
            boucle = std::max(boucle, sonde.arrete());
        }
    }
    SupprimeDossier(dossier);
    // With no error, every round has added a latency, so the list is not empty when max_element is
    // dereferenced.
    if (m.erreur.isEmpty()) {
        m.latence = Mediane(latences);
        m.latenceMax = *std::max_element(latences.begin(), latences.end());
        m.touche = touche;
        m.boucle = boucle;
    }
    const QString coeurs = m.quatreCoeurs ? "4 processors" : "every processor";
    // NAN stands in the ratio's place, since these figures have no floor to be compared with.
    rapport.lignes.push_back({"table of new names: right after the last keystroke (median)",
                              n,
                              m.latence,
                              NAN,
                              {},
                              m.erreur.isEmpty() ? coeurs : m.erreur});
    rapport.lignes.push_back({"table of new names: right after the last keystroke (slowest)",
                              n,
                              m.latenceMax,
                              NAN,
                              {},
                              m.erreur.isEmpty() ? coeurs : m.erreur});
    rapport.lignes.push_back(
        {"table of new names: a keystroke's handling (longest)", 1, m.touche, NAN, {}, m.erreur});
    rapport.lignes.push_back({"table of new names: window's thread held while typing (longest)",
                              1,
                              m.boucle,
                              NAN,
                              {},
                              m.erreur});
    return m;
}

} // namespace kalvimbra::bench
