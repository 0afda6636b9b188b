#include "window/progress_dialog.h"

#include "window/message_boxes.h"

#include <QCoreApplication>

namespace kalvimbra {

namespace {
// Events are processed at most this often, so that long runs stay fast.
constexpr qint64 IntervalleEvenementsMs = 50;
} // namespace

ProgressionFenetre::ProgressionFenetre(QWidget* parent)
    : boite_(QStringLiteral("Renommage en cours…"), QStringLiteral("Arrêter"), 0, 0, parent) {
    boite_.setWindowTitle(QString::fromUtf8(TitreApplication));
    boite_.setWindowModality(Qt::WindowModal);
    boite_.setMinimumDuration(500);
    boite_.setAutoClose(false);
    boite_.setAutoReset(false);
    boite_.setValue(0); // starts the half-second count before the dialog shows itself
}

void ProgressionFenetre::avance(int faits, int total) {
    const bool dernier = faits >= total;
    if (dejaAvance_ && !dernier && depuisAffichage_.elapsed() < IntervalleEvenementsMs)
        return;
    dejaAvance_ = true;
    depuisAffichage_.restart();
    boite_.setMaximum(total);
    boite_.setLabelText(QStringLiteral("Fichiers traités : %1 sur %2").arg(faits).arg(total));
    boite_.setValue(faits);
    // Until the dialog is up, the window itself must not take clicks or keys: a second rename
    // could start inside this one. Once it is up, its modality shields the window.
    QCoreApplication::processEvents(boite_.isVisible() ? QEventLoop::AllEvents
                                                       : QEventLoop::ExcludeUserInputEvents);
}

bool ProgressionFenetre::arretDemande() {
    return boite_.wasCanceled();
}

} // namespace kalvimbra
