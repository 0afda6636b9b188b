// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file list of the first tab, as a table over the rename plan (window/plan_table): each
// listed file with its new name and its mark. Rows are the list's files; sorting by a column
// changes only the order they are shown in: positions, as the run and the preview count them, are
// always the list's.

#include "support/native_name.h"
#include "window/plan_table.h"

#include <QTableView>
#include <vector>

class QSortFilterProxyModel;

namespace kalvimbra {

// A table of the plan's rows: one line a row, of one height, the names elided in their middle,
// the marks' column as wide as its longest mark, all following the font.
class TableNoms : public QTableView {
public:
    explicit TableNoms(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* modele) override;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void ajusteAuxTextes();
    void appliqueLargeurs();

    int largeurMarque_ = 0;
};

// The same table where it only takes the room others leave: shown while a heading and three rows
// fit, an empty space below that.
class TableNomsSiPlace : public TableNoms {
public:
    using TableNoms::TableNoms;

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    bool place_ = true;
};

// Its selected file is its current one, as in a list box of the classic kind: a Ctrl click, a
// Ctrl+Space or a click below the names cannot leave a current file unselected, which would show
// no selection while the preview and the example still follow that file. A click on the file
// that is already the current one is reported too: the user selects it again.
class VueListeFichiers : public TableNoms {
    Q_OBJECT
public:
    explicit VueListeFichiers(QWidget* parent = nullptr);

    ModelePlan& modele() { return *modele_; }
    const ModelePlan& modele() const { return *modele_; }
    int count() const { return modele_->rowCount(); }
    // The current file's position in the list; -1 for none.
    int currentRow() const { return courant_; }
    void setCurrentRow(int position);
    // Where the file at `position` of the list is shown.
    QModelIndex indexDe(int position, int colonne = ModelePlan::ColonneAncien) const;
    QRect rectangleDe(int position) const { return visualRect(indexDe(position)); }
    // Back to the list's order, as the table was before any click on a heading.
    void remetOrdreDeLaListe();

signals:
    void currentRowChanged(int position);
    void fichierReclique();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* evenement) const override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    void courantChange(const QModelIndex& courant);

    ModelePlan* modele_ = nullptr;
    QSortFilterProxyModel* ordre_ = nullptr; // the order shown
    int courant_ = -1;
};

// Fills the list with the names in order, no file current; their new names come with the plan.
void RemplitListeFichiers(VueListeFichiers& liste, const std::vector<NomNatif>& noms);
NomNatif NomDeLigne(const VueListeFichiers& liste, int ligne);
// The row that holds exactly these bytes; -1 when none does.
int LigneDuNom(const VueListeFichiers& liste, const NomNatif& nom);
std::vector<NomNatif> NomsDeLaListe(const VueListeFichiers& liste);

} // namespace kalvimbra
