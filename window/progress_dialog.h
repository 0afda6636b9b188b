#pragma once

// The progress of a long rename: a dialog that appears when the run lasts more than half a second,
// shows the files done out of N, and whose button stops the run after the current file.

#include "engine/dialogs.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>

namespace kalvimbra {

class ProgressionFenetre : public Progression {
public:
    using FinDesFichiers = std::function<void(const ResultatRenommage&)>;

    // `auDebut` runs once, when the first file is done: the run has got past its questions.
    // `aLaFin` runs when the run has processed its files, the dialog hidden, before the run's
    // closing message.
    explicit ProgressionFenetre(QWidget* parent, std::function<void()> auDebut = {},
                                FinDesFichiers aLaFin = {})
        : parent_(parent), auDebut_(std::move(auDebut)), aLaFin_(std::move(aLaFin)) {}

    void avance(int faits, int total) override;
    bool arretDemande() override;
    void fichiersTraites(const ResultatRenommage& resultat) override;

    // Null until the first file is done: the run's questions come before, without a dialog.
    QProgressDialog* boite() { return boite_.get(); }

private:
    QPointer<QWidget> parent_;
    std::function<void()> auDebut_;
    FinDesFichiers aLaFin_;
    std::unique_ptr<QProgressDialog> boite_;
    QElapsedTimer depuisDebut_;
    QElapsedTimer depuisEvenements_;
};

} // namespace kalvimbra
