// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/plan_refresh.h"

#include <QMetaObject>
#include <exception>

namespace kalvimbra {

namespace {

// Works out rename plans one at a time, on a pool thread or directly. demande() starts a
// calculation or, while one runs, keeps only the newest request. CalculePlan reuses the last facts
// read when FaitsServent finds that they still fit, else reads them again, then plans the names.
// termine() keeps those facts, starts the waiting request and hands the plan to pret_. In a pool
// run, the request and kept facts are copies, and the result is posted back to contexte_'s thread.
bool FaitsServent(const PlanCalcule& precedent, const DemandeRenommage& demande,
                  const CleFaits& cleDemandee) {
    const FaitsPlan& faits = *precedent.faits;
    return faits.ok() && faits.dossier == demande.dossier && faits.tri == demande.tri &&
           precedent.cleFaits == cleDemandee &&
           precedent.fichiersAssocies == demande.fichiersAssocies &&
           faits.fichiers == demande.fichiers;
}

} // namespace

PlanCalcule CalculePlan(const DemandeRenommage& demande, const PlanCalcule* precedent,
                        SystemeFichiers& systeme) {
    PlanCalcule calcule;
    try {
        ContexteNommage contexte =
            ContexteCharge(demande.reglages, static_cast<int>(demande.fichiers.size()),
                           demande.cheminExifIni, systeme, demande.catalogue);
        calcule.cleFaits = CleFaitsDe(contexte);
        const int fils = NombreFilsLecture(demande.filsLecture, demande.fichiers.size());
        calcule.fichiersAssocies = demande.fichiersAssocies;
        if (precedent && precedent->faits && FaitsServent(*precedent, demande, calcule.cleFaits)) {
            calcule.faits = precedent->faits;
        } else {
            // Grouping alters the facts, so it is done before they are stored for sharing with
            // later plans.
            auto faits = std::make_shared<FaitsPlan>(
                LitFaitsPlan(contexte, demande.dossier, demande.fichiers, demande.tri, fils));
            if (demande.fichiersAssocies)
                RegroupeFaits(*faits, systeme);
            calcule.faits = std::move(faits);
            calcule.faitsRelus = true;
        }
        calcule.plan = PlanifieRenommage(
            contexte, *calcule.faits,
            OptionsPlan{demande.fichierAnnulation, demande.reglages.Extension}, fils);
    } catch (const std::exception& exception) {
        // A failure becomes facts that carry the error, so faits is non-null on either path, and
        // no standard exception escapes into the pool thread, where it would end the program.
        auto faits = std::make_shared<FaitsPlan>();
        faits->dossier = demande.dossier;
        faits->fichiers = demande.fichiers;
        faits->erreur = QString::fromUtf8(exception.what());
        calcule.faits = std::move(faits);
        calcule.plan = {};
    }
    systeme.relacheDossier();
    return calcule;
}

ActualisationPlan::ActualisationPlan(QObject* contexte, SystemeFichiers& systeme, bool surUnFil,
                                     Pret pret)
    : contexte_(contexte), systeme_(systeme), surUnFil_(surUnFil), pret_(std::move(pret)) {
    fil_.setMaxThreadCount(1);
}

ActualisationPlan::~ActualisationPlan() {
    // A running task uses this object and systeme_, so both must last until it ends.
    fil_.waitForDone();
}

void ActualisationPlan::demande(DemandeRenommage demande) {
    ++numero_;
    if (occupe_) {
        // Replaces any request already waiting: if B then C arrive while A runs, B is dropped and
        // C runs as number 3.
        attente_ = std::move(demande);
        return;
    }
    lance(std::move(demande), numero_);
}

void ActualisationPlan::lance(DemandeRenommage demande, quint64 numero) {
    occupe_ = true;
    PlanCalcule gardes = gardes_;
    if (!surUnFil_) {
        PlanCalcule calcule = CalculePlan(demande, &gardes, systeme_);
        calcule.numero = numero;
        termine(std::move(calcule));
        return;
    }
    fil_.start([this, demande = std::move(demande), gardes = std::move(gardes), numero] {
        auto calcule = std::make_shared<PlanCalcule>(CalculePlan(demande, &gardes, systeme_));
        calcule->numero = numero;
        // Back on the window's thread; dropped with the window when it is gone.
        QMetaObject::invokeMethod(
            contexte_, [this, calcule] { termine(std::move(*calcule)); }, Qt::QueuedConnection);
    });
}

void ActualisationPlan::termine(PlanCalcule calcule) {
    occupe_ = false;
    // Copied before the plan is moved into pret_ and before the next run, which reads them.
    gardes_.faits = calcule.faits;
    gardes_.cleFaits = calcule.cleFaits;
    gardes_.fichiersAssocies = calcule.fichiersAssocies;
    if (attente_) {
        DemandeRenommage suivante = std::move(*attente_);
        attente_.reset();
        // The waiting request is the newest one, so the current count is its number.
        lance(std::move(suivante), numero_);
    }
    if (pret_)
        pret_(std::move(calcule));
}

} // namespace kalvimbra
