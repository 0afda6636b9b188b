// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests read of a run's plan (engine/rename_plan.h): its report lines, and the entry of
// one listed file.

#include "engine/rename_plan.h"

#include <QStringList>

namespace kalvimbra::test {

// The report lines, in order (an entry not reached has none).
inline QStringList RapportDuPlan(const PlanRenommage& plan) {
    QStringList lignes;
    for (const EntreePlan& entree : plan.entrees) {
        if (entree.issue != IssueFichier::NonTraite)
            lignes.append(entree.ligneRapport());
    }
    return lignes;
}

// The entry of the file at `position` in the list; null when there is none.
inline const EntreePlan* EntreeDuPlan(const PlanRenommage& plan, qsizetype position) {
    for (const EntreePlan& entree : plan.entrees) {
        if (entree.position == position)
            return &entree;
    }
    return nullptr;
}

} // namespace kalvimbra::test
