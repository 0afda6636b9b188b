#include "window/progress_dialog.h"

#include "window/message_boxes.h"

#include <QCoreApplication>
#include <limits>

namespace kalvimbra {

namespace {
// Events are processed at most this often, so that long runs stay fast.
constexpr qint64 IntervalleEvenementsMs = 50;
// A run shorter than this shows no dialog.
constexpr qint64 DelaiAffichageMs = 500;
} // namespace

void ProgressionFenetre::avance(int faits, int total) {
    if (!boite_) {
        if (auDebut_)
            auDebut_();
        boite_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Arrêter"), 0, total,
                                                   parent_);
        boite_->setWindowTitle(QString::fromUtf8(TitreApplication));
        boite_->setWindowModality(Qt::WindowModal);
        // Shown from here only: the dialog's own timer could bring it up in the middle of a
        // message of the run and stand over it.
        boite_->setMinimumDuration(std::numeric_limits<int>::max());
        boite_->setAutoClose(false);
        boite_->setAutoReset(false);
        depuisDebut_.start();
    } else if (faits < total && depuisEvenements_.elapsed() < IntervalleEvenementsMs) {
        return;
    }
    depuisEvenements_.restart();
    boite_->setMaximum(total);
    boite_->setLabelText(QStringLiteral("Fichiers traités : %1 sur %2").arg(faits).arg(total));
    boite_->setValue(faits);
    if (faits >= total) {
        boite_->hide(); // the closing message comes next
        return;
    }
    if (!boite_->isVisible() && depuisDebut_.elapsed() >= DelaiAffichageMs)
        boite_->show();
    // Until the dialog is up, the window itself must not take clicks or keys: a second rename
    // could start inside this one. Once it is up, its modality shields the window.
    QCoreApplication::processEvents(boite_->isVisible() ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
}

bool ProgressionFenetre::arretDemande() {
    return boite_ && boite_->wasCanceled();
}

void ProgressionFenetre::fichiersTraites(const ResultatRenommage& resultat) {
    if (boite_)
        boite_->hide(); // a stopped run leaves it up
    if (aLaFin_)
        aLaFin_(resultat);
}

} // namespace kalvimbra
