// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rename plan as a table: one row per listed file, in the list's order, with its present
// name, its new name and a mark for what the run will do with it. The model only shows the
// plan it is given (engine/rename_plan); it knows no file system.

#include "engine/rename_plan.h"

#include <QAbstractTableModel>

namespace kalvimbra {

class ModelePlan : public QAbstractTableModel {
public:
    enum Colonne { ColonneAncien, ColonneNouveau, ColonneMarque, NombreColonnes };

    using QAbstractTableModel::QAbstractTableModel;

    // The plan of the files of the list, `fichiers` in the list's order.
    void definitPlan(std::vector<NomNatif> fichiers, PlanRenommage plan);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The mark of a row ("" for a plain rename) and its tooltip: the run's report line and the
    // shot-date message, when there is one.
    QString marque(int ligne) const;
    QString infobulle(int ligne) const;

private:
    const EntreePlan* entree(int ligne) const;

    std::vector<NomNatif> fichiers_;
    PlanRenommage plan_;
};

} // namespace kalvimbra
