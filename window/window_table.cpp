// SPDX-License-Identifier: GPL-3.0-or-later
// The table of new names of the first tab: the plan of the window's present choices, made again
// on a thread of its own a moment after the template, an option, the sort, the undo box or the
// list changes, and shown when it is ready. Typing never waits for it.

#include "window/folder_controls.h"
#include "window/main_window.h"
#include "window/plan_refresh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#ifdef Q_OS_UNIX
#include "support/file_system_posix.h"
#endif

namespace kalvimbra {

namespace {

// The wait after a change: short enough for the table to follow the last keystroke at once, long
// enough for a burst of keys to give one plan.
constexpr int kAttenteTableauMs = 30;

} // namespace

void frmPrincipal::PrepareTableau() {
    TimerTableau = new QTimer(this);
    TimerTableau->setObjectName(QStringLiteral("TimerTableau"));
    TimerTableau->setInterval(kAttenteTableauMs);
    TimerTableau->setSingleShot(true);
    connect(TimerTableau, &QTimer::timeout, this, &frmPrincipal::TimerTableau_Timer);

    // The table's reads must not meet the window's own (the preview, a run) on one file system
    // object: it holds the folder open from one run to its end.
    SystemeFichiers* systeme = options_.systemeTableau;
    bool surUnFil = true;
    if (!systeme && options_.systeme) {
        systeme = options_.systeme;
        surUnFil = false;
    }
#ifdef Q_OS_UNIX
    if (!systeme) {
        systemeTableauPropre_ = posix::NouveauSystemeFichiersLocal();
        systeme = systemeTableauPropre_.get();
    }
#endif
    if (!systeme) {
        systeme = &SystemeFichiersLocal();
        surUnFil = false;
    }
    actualisationTableau_ = std::make_unique<ActualisationPlan>(
        this, *systeme, surUnFil, [this](PlanCalcule calcule) { MontrePlan(std::move(calcule)); });
}

bool frmPrincipal::TableauAJour() const {
    return !TimerTableau->isActive() && actualisationTableau_->aJour();
}

void frmPrincipal::ArmeTableau() {
    TimerTableau->start();
}

void frmPrincipal::TimerTableau_Timer() {
    // A run uses the folder: the table waits for its end (the run reads the list again).
    if (renommageEnCours_) {
        TimerTableau->start();
        return;
    }
    // The run's own request: the table is the plan the run would make now.
    actualisationTableau_->demande(demandeRenommage());
}

void frmPrincipal::MontrePlan(PlanCalcule calcule) {
    // A plan of another folder or list than the one shown is dropped: the plan of the present
    // one has been asked for.
    if (calcule.faits->dossier == dossierFichiers_ &&
        calcule.faits->fichiers == File1->modele().fichiers()) {
        File1->modele().definitPlan(std::move(calcule.faits), std::move(calcule.plan));
        // The preview numbered its file before the plan was there: as the run does, now.
        const EntreePlan* entree = File1->modele().entree(File1->currentRow());
        if (TableauAJour() && entree && entree->rang != rangApercu_)
            File1_Click();
    }
    emit tableauActualise();
}

} // namespace kalvimbra
