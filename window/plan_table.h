// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rename plan as a table: one row per listed file, in the list's order, with its present
// name, its new name and a mark for what the run will do with it; a file renamed with the photo
// it goes with (its raw file, its sidecar) is marked as such. The model only shows the plan
// it is given (engine/rename_plan) and the facts it was made from; it knows no file system. The
// list's names are shown at once; the new names and the marks when their plan comes.

#include "engine/rename_plan.h"

#include <QAbstractTableModel>
#include <memory>

namespace kalvimbra {

// A shot date for the user: "29/11/2003 07:55:00".
QString TexteDateHeure(const ChampsDateHeure& champs);

class ModelePlan : public QAbstractTableModel {
public:
    enum Colonne { ColonneAncien, ColonneNouveau, ColonneMarque, NombreColonnes };
    // What a view sorts a column by: the list's order for the present names, the texts shown
    // for the others.
    static constexpr int RoleTri = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // The files of the list, in its order; no plan until definitPlan.
    void definitFichiers(std::vector<NomNatif> fichiers);
    // The plan of faits->fichiers (the list shown, or it becomes the list).
    void definitPlan(std::shared_ptr<const FaitsPlan> faits, PlanRenommage plan);

    const std::vector<NomNatif>& fichiers() const { return fichiers_; }
    NomNatif fichier(int ligne) const;
    // The plan's entry and the facts of the file at `ligne` of the list; null without a plan.
    const EntreePlan* entree(int ligne) const;
    const FaitsLus* faits(int ligne) const;
    const FaitsPlan* faitsDuPlan() const { return faits_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The mark of a row ("" for a plain rename) and its tooltip: the run's report line and what
    // the mark means.
    QString marque(int ligne) const;
    QString infobulle(int ligne) const;

private:
    // The name shows a date that is not a shot date: the file has none that could be read, and
    // the fallback (1 January 2000, or the date of its name or its modification) stands in.
    bool sansDate(const EntreePlan& entree) const;
    // The files associated with the one at `ligne` and renamed with it: for a companion, its
    // group's main file; for a main file, its companions (those the list leaves out included).
    QStringList associes(int ligne) const;

    std::vector<NomNatif> fichiers_;
    std::shared_ptr<const FaitsPlan> faits_;
    PlanRenommage plan_;
    std::vector<qint32> entreeDeLigne_; // the index in plan_.entrees of each row; -1 for none
};

} // namespace kalvimbra
