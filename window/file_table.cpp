// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/file_table.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <algorithm>

namespace kalvimbra {

// Shows the plan's rows in a table whose measures follow the font, and keeps track of the current
// file by its position in the list. VueListeFichiers puts a sorting proxy between the model and
// the view, so an index from the view goes through mapToSource before its row means a list
// position, and a position goes through mapFromSource before it is shown. Selection changes end in
// courantChange, which holds the current position and announces it. The free functions at the end
// fill and read the list by these same positions.
TableNoms::TableNoms(QWidget* parent) : QTableView(parent) {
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
    QHeaderView* entetes = horizontalHeader();
    entetes->setHighlightSections(false);
    entetes->setStretchLastSection(false);
    ajusteAuxTextes();
}

VueListeFichiers::VueListeFichiers(QWidget* parent)
    : TableNoms(parent), modele_(new ModelePlan(this)), ordre_(new QSortFilterProxyModel(this)) {
    ordre_->setSourceModel(modele_);
    ordre_->setSortRole(ModelePlan::RoleTri);
    ordre_->setSortCaseSensitivity(Qt::CaseInsensitive);
    ordre_->setSortLocaleAware(true);
    setModel(ordre_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* entetes = horizontalHeader();
    // A third click on a heading gives the list's order back.
    entetes->setSortIndicatorClearable(true);
    // Set before sorting is enabled, because setSortingEnabled sorts at once by the column the
    // indicator names. With -1 the list starts in its own order.
    entetes->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& courant) { courantChange(courant); });
}

// The rows' height and the marks' column follow the font: the longest mark and its sign fit.
void TableNoms::ajusteAuxTextes() {
    const QFontMetrics mesures = fontMetrics();
    verticalHeader()->setDefaultSectionSize(std::max(mesures.height(), iconSize().height()) + 4);
    int marque = mesures.horizontalAdvance(QStringLiteral("Remarque"));
    for (const char* texte : {"non traité", "trop long", "sans date", "associé"})
        marque = std::max(marque, mesures.horizontalAdvance(QString::fromUtf8(texte)));
    const int signe = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // Text, sign and margin added up: a longest mark of 60 pixels with a 16 pixel sign gives 60 +
    // 16 + 24 = 100.
    largeurMarque_ = marque + signe + 24;
    appliqueLargeurs();
}

// The columns exist once a model is set: the widths are given again then.
void TableNoms::setModel(QAbstractItemModel* modele) {
    QTableView::setModel(modele);
    appliqueLargeurs();
}

void TableNoms::appliqueLargeurs() {
    QHeaderView* entetes = horizontalHeader();
    // Called from the constructor too, when the header has no sections yet. Setting the resize
    // mode of a missing section is not allowed, so the width just waits in largeurMarque_ for
    // setModel.
    if (entetes->count() < ModelePlan::NombreColonnes)
        return;
    entetes->setSectionResizeMode(ModelePlan::ColonneAncien, QHeaderView::Stretch);
    entetes->setSectionResizeMode(ModelePlan::ColonneNouveau, QHeaderView::Stretch);
    entetes->setSectionResizeMode(ModelePlan::ColonneMarque, QHeaderView::Fixed);
    entetes->resizeSection(ModelePlan::ColonneMarque, largeurMarque_);
}

// Compares the whole widget's height with a heading, three rows and the frame. With a heading of
// 24, rows of 20 and a frame of 1, the table needs 24 + 60 + 2 = 86 pixels.
void TableNomsSiPlace::resizeEvent(QResizeEvent* evenement) {
    TableNoms::resizeEvent(evenement);
    const bool place = height() >= horizontalHeader()->sizeHint().height() +
                                       3 * verticalHeader()->defaultSectionSize() +
                                       2 * frameWidth();
    if (place == place_)
        return;
    // Stored before the changes below, since they alter the viewport's size and can bring another
    // resize event in here. That nested call then finds the state already up to date if its answer
    // is the same.
    place_ = place;
    horizontalHeader()->setVisible(place);
    setFrameShape(place ? QFrame::StyledPanel : QFrame::NoFrame);
    setVerticalScrollBarPolicy(place ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(place ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

// Without room the base class is not called, so the rows are not drawn and the viewport shows its
// background alone.
void TableNomsSiPlace::paintEvent(QPaintEvent* evenement) {
    if (place_)
        TableNoms::paintEvent(evenement);
}

void TableNoms::changeEvent(QEvent* evenement) {
    QTableView::changeEvent(evenement);
    if (evenement->type() == QEvent::FontChange || evenement->type() == QEvent::StyleChange)
        ajusteAuxTextes();
}

// The selection model reports a change of cell, not of file. Moving from one column to another in
// the same row gives the same position and stops here, without a signal. The position is the
// list's: the first row shown may well be file 7.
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
        // A selection model that a model reset has already emptied has no current index to lose,
        // so clear() then emits no currentChanged. This call brings courant_ back to -1 in that
        // case, and does nothing if the signal has already done so.
        courantChange({});
        return;
    }
    selectionModel()->setCurrentIndex(place, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(place);
}

void VueListeFichiers::remetOrdreDeLaListe() {
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Column -1 makes the proxy drop its sorting and show the source model's order.
    ordre_->sort(-1);
}

// Lets the base class decide, then turns into NoUpdate what would leave the current file
// unselected: an invalid index, as for a click below the rows, or a command that deselects or
// toggles. Other commands pass unchanged.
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
    // Taken before the base class handles the press, which may move the current row. If file 2 was
    // current and file 5 is clicked, avant is 2 and just currentRowChanged goes out; a second
    // click on 5 finds 5 before and after, and emits fichierReclique.
    const int avant = currentRow();
    QTableView::mousePressEvent(evenement);
    const QModelIndex place = indexAt(evenement->position().toPoint());
    if (evenement->button() == Qt::LeftButton && place.isValid() &&
        ordre_->mapToSource(place).row() == avant && currentRow() == avant)
        emit fichierReclique();
}

// The list's own signals are blocked, so no currentRowChanged goes out and the caller has to
// refresh what follows the current file. The view's internal link to its selection model still
// works, as the sender there is another object. The earlier blocking state is put back rather than
// cleared, so a caller's own block holds.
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

// Compares raw bytes, not displayed text, since two different names may look alike on screen. The
// result is a list position, whatever the sort shown.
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
