#pragma once

// The progress of a long rename: a dialog that appears when the run lasts more than half a second,
// shows the files done out of N, and whose button stops the run after the current file.

#include "engine/dialogs.h"

#include <QElapsedTimer>
#include <QProgressDialog>

namespace kalvimbra {

class ProgressionFenetre : public Progression {
public:
    explicit ProgressionFenetre(QWidget* parent);

    void avance(int faits, int total) override;
    bool arretDemande() override;

    QProgressDialog& boite() { return boite_; }

private:
    QProgressDialog boite_;
    QElapsedTimer depuisAffichage_;
    bool dejaAvance_ = false;
};

} // namespace kalvimbra
