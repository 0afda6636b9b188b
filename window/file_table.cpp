// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/file_table.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSortFilterProxyModel>

namespace kalvimbra {

VueListeFichiers::VueListeFichiers(QWidget* parent)
    : QTableView(parent), modele_(new ModelePlan(this)), ordre_(new QSortFilterProxyModel(this)) {
    ordre_->setSourceModel(modele_);
    ordre_->setSortRole(ModelePlan::RoleTri);
    ordre_->setSortCaseSensitivity(Qt::CaseInsensitive);
    ordre_->setSortLocaleAware(true);
    setModel(ordre_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);
    // Rows of one height, known without asking each row: a list of 10,000 files scrolls as fast
    // as one of ten.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* entetes = horizontalHeader();
    entetes->setHighlightSections(false);
    entetes->setSectionResizeMode(ModelePlan::ColonneAncien, QHeaderView::Stretch);
    entetes->setSectionResizeMode(ModelePlan::ColonneNouveau, QHeaderView::Stretch);
    entetes->setSectionResizeMode(ModelePlan::ColonneMarque, QHeaderView::Interactive);
    entetes->resizeSection(ModelePlan::ColonneMarque,
                           fontMetrics().horizontalAdvance(QStringLiteral("non traité")) +
                               fontMetrics().height() + 16);
    // A third click on a heading gives the list's order back.
    entetes->setSortIndicatorClearable(true);
    entetes->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& courant) { courantChange(courant); });
}

void VueListeFichiers::courantChange(const QModelIndex& courant) {
    const int position = courant.isValid() ? ordre_->mapToSource(courant).row() : -1;
    if (position == courant_)
        return;
    courant_ = position;
    emit currentRowChanged(position);
}

QModelIndex VueListeFichiers::indexDe(int position, int colonne) const {
    if (position < 0 || position >= count())
        return {};
    return ordre_->mapFromSource(modele_->index(position, colonne));
}

void VueListeFichiers::setCurrentRow(int position) {
    const QModelIndex place = indexDe(position);
    if (!place.isValid()) {
        selectionModel()->clear(); // no current file
        courantChange({});
        return;
    }
    selectionModel()->setCurrentIndex(place, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(place);
}

void VueListeFichiers::remetOrdreDeLaListe() {
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ordre_->sort(-1);
}

QItemSelectionModel::SelectionFlags
VueListeFichiers::selectionCommand(const QModelIndex& index, const QEvent* evenement) const {
    const QItemSelectionModel::SelectionFlags commande =
        QTableView::selectionCommand(index, evenement);
    if (!index.isValid() ||
        commande.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return commande;
}

void VueListeFichiers::mousePressEvent(QMouseEvent* evenement) {
    const int avant = currentRow();
    QTableView::mousePressEvent(evenement);
    const QModelIndex place = indexAt(evenement->position().toPoint());
    if (evenement->button() == Qt::LeftButton && place.isValid() &&
        ordre_->mapToSource(place).row() == avant && currentRow() == avant)
        emit fichierReclique();
}

void RemplitListeFichiers(VueListeFichiers& liste, const std::vector<NomNatif>& noms) {
    const bool bloque = liste.blockSignals(true);
    liste.setCurrentRow(-1);
    liste.modele().definitFichiers(noms);
    liste.setCurrentRow(-1);
    liste.blockSignals(bloque);
}

NomNatif NomDeLigne(const VueListeFichiers& liste, int ligne) {
    return liste.modele().fichier(ligne);
}

int LigneDuNom(const VueListeFichiers& liste, const NomNatif& nom) {
    const std::vector<NomNatif>& noms = liste.modele().fichiers();
    for (std::size_t ligne = 0; ligne < noms.size(); ++ligne)
        if (noms[ligne].octets == nom.octets)
            return int(ligne);
    return -1;
}

std::vector<NomNatif> NomsDeLaListe(const VueListeFichiers& liste) {
    return liste.modele().fichiers();
}

} // namespace kalvimbra
