// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/progress_dialog.h"

#include "window/message_boxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvimbra {

namespace {
// Events are processed at most this often, so that long runs stay fast.
constexpr qint64 IntervalleEvenementsMs = 50;
// A run shorter than this shows no dialog.
constexpr qint64 DelaiAffichageMs = 500;
} // namespace

BoiteProgression::BoiteProgression(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BoiteProgression"));
    setWindowTitle(QString::fromUtf8(TitreApplication));
    setWindowModality(Qt::WindowModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    texte_ = new QLabel(this);
    barre_ = new QProgressBar(this);
    barre_->setFormat(QStringLiteral("%p %")); // French puts a space before the sign
    auto* bouton = new QPushButton(QStringLiteral("Arrêter"), this);
    bouton->setAutoDefault(false);
    connect(bouton, &QPushButton::clicked, this, &BoiteProgression::arrete);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(texte_);
    disposition->addWidget(barre_);
    disposition->addWidget(bouton, 0, Qt::AlignRight);
    setMinimumWidth(300);
}

void BoiteProgression::definit(int faits, int total) {
    barre_->setRange(0, total);
    barre_->setValue(faits);
    texte_->setText(QStringLiteral("Fichiers traités : %1 sur %2").arg(faits).arg(total));
}

QString BoiteProgression::texte() const {
    return texte_->text();
}

void BoiteProgression::arrete() {
    arretDemande_ = true;
}

// The title bar's close button asks for the stop too; the dialog stays until the run ends.
void BoiteProgression::closeEvent(QCloseEvent* evenement) {
    arrete();
    evenement->ignore();
}

ProgressionFenetre::ProgressionFenetre(QWidget* parent, std::function<void()> auDebut,
                                       FinDesFichiers aLaFin)
    : parent_(parent), auDebut_(std::move(auDebut)), aLaFin_(std::move(aLaFin)) {}

ProgressionFenetre::~ProgressionFenetre() = default;

void ProgressionFenetre::avance(int faits, int total) {
    if (termine_)
        return;
    if (!boite_) {
        if (auDebut_)
            auDebut_();
        boite_ = std::make_unique<BoiteProgression>(parent_);
        depuisDebut_.start();
    } else if (faits < total && depuisEvenements_.elapsed() < IntervalleEvenementsMs) {
        return;
    }
    depuisEvenements_.restart();
    boite_->definit(faits, total);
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
    return boite_ && boite_->arretDemande();
}

void ProgressionFenetre::fichiersTraites(const ResultatRenommage& resultat) {
    termine_ = true;
    if (boite_)
        boite_->hide(); // a stopped run leaves it up
    if (aLaFin_)
        aLaFin_(resultat);
}

} // namespace kalvimbra
