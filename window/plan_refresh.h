// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table's plan, made again on a thread of its own whenever the window's choices change, so
// that typing never waits for it. A request made while one is being computed replaces any other
// waiting one: at most one computation runs, and the last request is always computed. The facts
// of the files are read again only when the folder, the list, the sort or what the facts depend
// on (CleFaits) changed; for another template or other text options only the names are made.

#include "engine/batch_rename.h"
#include "engine/rename_plan.h"
#include "support/file_system.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

namespace kalvimbra {

struct PlanCalcule {
    quint64 numero = 0;                     // of the request it answers
    std::shared_ptr<const FaitsPlan> faits; // never null
    CleFaits cleFaits;                      // what they were read for
    bool fichiersAssocies = false;          // they were put in groups
    PlanRenommage plan;
    bool faitsRelus = false; // the files were read for it (the facts were not kept)
};

// The plan of `demande`, as the run of the same request makes it (the files associated with
// a photo in its group), with `precedent`'s facts
// when they serve (same folder, list, sort, groups and CleFaits). Reads through `systeme` and lets
// go of the folder at the end. An error of the engine gives facts whose `erreur` says it.
PlanCalcule CalculePlan(const DemandeRenommage& demande, const PlanCalcule* precedent,
                        SystemeFichiers& systeme);

class ActualisationPlan {
public:
    using Pret = std::function<void(PlanCalcule)>;

    // `pret` is called on the thread of `contexte` with each plan computed, the last request's
    // last. With `surUnFil` the plans are computed on a thread of their own through `systeme`,
    // which must then be used by nothing else; otherwise at once, inside demande.
    ActualisationPlan(QObject* contexte, SystemeFichiers& systeme, bool surUnFil, Pret pret);
    ~ActualisationPlan(); // waits for a computation under way

    void demande(DemandeRenommage demande);
    // No request is waiting or being computed: the last plan given is the last request's.
    bool aJour() const { return !occupe_ && !attente_; }

private:
    void lance(DemandeRenommage demande, quint64 numero);
    void termine(PlanCalcule calcule);

    QObject* contexte_;
    SystemeFichiers& systeme_;
    bool surUnFil_;
    Pret pret_;
    QThreadPool fil_;
    quint64 numero_ = 0;
    bool occupe_ = false;
    std::optional<DemandeRenommage> attente_;
    PlanCalcule gardes_; // the facts of the last plan, without its entries
};

} // namespace kalvimbra
