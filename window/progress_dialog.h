// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The progress of a long rename: a dialog that appears when the run lasts more than half a second,
// shows the files done out of N, and whose button stops the run after the current file.

#include "engine/dialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace kalvimbra {

// The dialog itself: a line of text, a bar and "Arrêter" (Escape too). It has no timer of its
// own: it is shown and hidden by its owner alone, so it can never come up by itself over a
// message of the run or after the run has ended.
class BoiteProgression : public QDialog {
    Q_OBJECT
public:
    explicit BoiteProgression(QWidget* parent);

    void definit(int faits, int total);
    QString texte() const;
    bool arretDemande() const { return arretDemande_; }
    // What the button and Escape do.
    void arrete();

protected:
    void reject() override { arrete(); }
    void closeEvent(QCloseEvent* evenement) override;

private:
    QLabel* texte_ = nullptr;
    QProgressBar* barre_ = nullptr;
    bool arretDemande_ = false;
};

class ProgressionFenetre : public Progression {
public:
    using FinDesFichiers = std::function<void(const ResultatRenommage&)>;

    // `auDebut` runs once, when the first file is done: the run has got past its questions.
    // `aLaFin` runs when the run has processed its files, the dialog hidden, before the run's
    // closing message.
    explicit ProgressionFenetre(QWidget* parent, std::function<void()> auDebut = {},
                                FinDesFichiers aLaFin = {});
    ~ProgressionFenetre() override;

    void avance(int faits, int total) override;
    bool arretDemande() override;
    void fichiersTraites(const ResultatRenommage& resultat) override;

    // Null until the first file is done: the run's questions come before, without a dialog.
    BoiteProgression* boite() { return boite_.get(); }

private:
    QPointer<QWidget> parent_;
    std::function<void()> auDebut_;
    FinDesFichiers aLaFin_;
    std::unique_ptr<BoiteProgression> boite_;
    bool termine_ = false; // the files are done: the dialog stays hidden
    QElapsedTimer depuisDebut_;
    QElapsedTimer depuisEvenements_;
};

} // namespace kalvimbra
