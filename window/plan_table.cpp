// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/plan_table.h"

namespace kalvimbra {

void ModelePlan::definitPlan(std::vector<NomNatif> fichiers, PlanRenommage plan) {
    beginResetModel();
    fichiers_ = std::move(fichiers);
    plan_ = std::move(plan);
    endResetModel();
}

int ModelePlan::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fichiers_.size());
}

int ModelePlan::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NombreColonnes;
}

const EntreePlan* ModelePlan::entree(int ligne) const {
    return plan_.entreeDe(ligne);
}

QString ModelePlan::marque(int ligne) const {
    const EntreePlan* e = entree(ligne);
    if (!e)
        return {};
    switch (e->issue) {
    case IssueFichier::Renomme:
        return e->messageLu.isEmpty() ? QString() : QStringLiteral("sans date");
    case IssueFichier::DejaSelonModele:
    case IssueFichier::GardeSansDate:
        return QStringLiteral("gardé");
    case IssueFichier::ExisteDeja:
        return QStringLiteral("pris");
    case IssueFichier::NonTrouve:
        return QStringLiteral("absent");
    case IssueFichier::Refuse:
        return QStringLiteral("refusé");
    case IssueFichier::NonTraite:
        return QStringLiteral("non traité");
    }
    return {};
}

QString ModelePlan::infobulle(int ligne) const {
    const EntreePlan* e = entree(ligne);
    if (!e)
        return {};
    QString texte = TexteAffichable(e->ligne);
    if (!e->messageLu.isEmpty())
        texte += QLatin1Char('\n') + TexteAffichable(e->messageLu);
    return texte;
}

QVariant ModelePlan::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int ligne = index.row();
    if (role == Qt::ToolTipRole)
        return infobulle(ligne);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColonneAncien:
        return fichiers_[static_cast<size_t>(ligne)].texteAffiche();
    case ColonneNouveau: {
        const EntreePlan* e = entree(ligne);
        return e ? e->nouveau.texteAffiche() : QString();
    }
    case ColonneMarque:
        return marque(ligne);
    default:
        return {};
    }
}

QVariant ModelePlan::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColonneAncien:
        return QStringLiteral("Nom actuel");
    case ColonneNouveau:
        return QStringLiteral("Nouveau nom");
    case ColonneMarque:
        return QStringLiteral("Remarque");
    default:
        return {};
    }
}

} // namespace kalvimbra
