// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/plan_table.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QThreadPool>
#include <memory>
#include <utility>

namespace kalvimbra {

namespace {

// Freed on a thread of the pool: the entries of 10,000 files take milliseconds to free, which
// the window's thread would spend between two keys.
void LibereAilleurs(PlanRenommage plan) {
    // The shared pointer keeps the lambda copyable whatever the plan holds, and moving it into the
    // task leaves this thread no owner. The entries are then freed by the reset, which needs
    // `mutable` because it changes the captured pointer.
    auto tenu = std::make_shared<PlanRenommage>(std::move(plan));
    QThreadPool::globalInstance()->start([tenu = std::move(tenu)]() mutable { tenu.reset(); });
}

} // namespace

QString TexteDateHeure(const ChampsDateHeure& champs) {
    return champs.jour.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
           champs.heure.toString(QStringLiteral("HH:mm:ss"));
}

// Drops the facts and the plan along with the old list, since their positions would point at the
// wrong rows of the new one. One -1 per file keeps entreeDeLigne_ as long as fichiers_: three
// files give {-1, -1, -1}, so entree() is null for each and the new names stay blank.
void ModelePlan::definitFichiers(std::vector<NomNatif> fichiers) {
    beginResetModel();
    fichiers_ = std::move(fichiers);
    faits_.reset();
    plan_ = {};
    entreeDeLigne_.assign(fichiers_.size(), -1);
    endResetModel();
}

void ModelePlan::definitPlan(std::shared_ptr<const FaitsPlan> faits, PlanRenommage plan) {
    // Settled before `faits` is moved from. Null facts count as another list, so they lead to a
    // full reset that leaves no rows.
    const bool memeListe = faits && faits->fichiers == fichiers_;
    if (!memeListe)
        beginResetModel();
    if (memeListe)
        faits_ = std::move(faits);
    else {
        faits_ = std::move(faits);
        fichiers_ = faits_ ? faits_->fichiers : std::vector<NomNatif>{};
    }
    // The new plan is in place before the old one is handed over to be freed. A pointer that
    // entree() gave earlier points into the old entries and must not be kept past this call.
    LibereAilleurs(std::exchange(plan_, std::move(plan)));
    entreeDeLigne_.assign(fichiers_.size(), -1);
    // Turns the plan's order into a lookup by row. With three files and entries at positions 2, 0
    // and -1, the result is {1, -1, 0}: row 0 shows entry 1, row 1 has none, and row 2 shows entry
    // 0. An entry whose position is outside the list gets no row.
    for (std::size_t index = 0; index < plan_.entrees.size(); ++index) {
        const qsizetype position = plan_.entrees[index].position;
        if (position >= 0 && std::size_t(position) < entreeDeLigne_.size())
            entreeDeLigne_[std::size_t(position)] = qint32(index);
    }
    if (!memeListe) {
        endResetModel();
        return;
    }
    // The same rows: only the new names and the marks change, and a view sorted by the present
    // names keeps its order without sorting again.
    if (!fichiers_.empty())
        emit dataChanged(index(0, ColonneNouveau), index(rowCount() - 1, ColonneMarque));
}

NomNatif ModelePlan::fichier(int ligne) const {
    return ligne >= 0 && std::size_t(ligne) < fichiers_.size() ? fichiers_[std::size_t(ligne)]
                                                               : NomNatif{};
}

// The pointer stays valid until the next definitPlan or definitFichiers. Null means a row out of
// range or a row the plan has no entry for.
const EntreePlan* ModelePlan::entree(int ligne) const {
    if (ligne < 0 || std::size_t(ligne) >= entreeDeLigne_.size())
        return nullptr;
    const qint32 index = entreeDeLigne_[std::size_t(ligne)];
    return index < 0 ? nullptr : &plan_.entrees[std::size_t(index)];
}

// The facts are indexed by row directly, not through entreeDeLigne_, because they follow the
// list's order and not the plan's. The bound is their own size.
const FaitsLus* ModelePlan::faits(int ligne) const {
    if (!faits_ || ligne < 0 || std::size_t(ligne) >= faits_->faits.size())
        return nullptr;
    return &faits_->faits[std::size_t(ligne)].lus;
}

// A valid parent is a cell, and the cells of a table have no children.
int ModelePlan::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fichiers_.size());
}

int ModelePlan::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NombreColonnes;
}

bool ModelePlan::sansDate(const EntreePlan& entree) const {
    const FaitsLus* lus = faits(int(entree.position));
    return lus && lus->existe && entree.membre == 0 &&
           entree.issue != IssueFichier::GardeSansDate && entree.genere.ok() &&
           entree.genere.avecCliche &&
           (lus->sourceCliche == SourceDateCliche::Aucune ||
            lus->sourceCliche == SourceDateCliche::NomDuFichier ||
            lus->sourceCliche == SourceDateCliche::DateModification);
}

QStringList ModelePlan::associes(int ligne) const {
    QStringList noms;
    if (ligne < 0 || std::size_t(ligne) >= entreeDeLigne_.size() || entreeDeLigne_[ligne] < 0)
        return noms;
    const std::size_t index = std::size_t(entreeDeLigne_[std::size_t(ligne)]);
    const EntreePlan& e = plan_.entrees[index];
    // `membre` is the distance back to the group's main entry: entry 7 with membre 2 belongs to
    // entry 5. The comparison keeps the unsigned subtraction from wrapping below zero.
    if (e.membre > 0 && index >= std::size_t(e.membre)) {
        noms.append(plan_.entrees[index - std::size_t(e.membre)].ancien.texteAffiche());
        return noms;
    }
    // Companions directly follow their main entry with the same `rang`. For a main entry at 5,
    // companions at 6 and 7 and another main entry at 8, the loop names 6 and 7 and stops.
    for (std::size_t suivant = index + 1;
         suivant < plan_.entrees.size() && plan_.entrees[suivant].membre > 0 &&
         plan_.entrees[suivant].rang == e.rang;
         ++suivant)
        noms.append(plan_.entrees[suivant].ancien.texteAffiche());
    return noms;
}

QString ModelePlan::marque(int ligne) const {
    const EntreePlan* e = entree(ligne);
    if (!e)
        return {};
    switch (e->issue) {
    case IssueFichier::Renomme:
        // Tested before the group, so a main photo with companions but no shot date shows "sans
        // date"; its companions are then named only in the tooltip.
        if (sansDate(*e))
            return QStringLiteral("sans date");
        if (!associes(ligne).isEmpty())
            return e->membre > 0 ? QStringLiteral("associé") : QStringLiteral("groupe");
        return QString();
    case IssueFichier::DejaSelonModele:
    case IssueFichier::GardeSansDate:
        return QStringLiteral("gardé");
    case IssueFichier::ExisteDeja:
        return QStringLiteral("pris");
    case IssueFichier::NonTrouve:
        return QStringLiteral("absent");
    case IssueFichier::Refuse:
        return e->tropLong ? QStringLiteral("trop long") : QStringLiteral("refusé");
    case IssueFichier::NonTraite:
        return QStringLiteral("non traité");
    }
    // Without a default in the switch, a compiler can warn when a new IssueFichier value has no
    // case.
    return {};
}

QString ModelePlan::infobulle(int ligne) const {
    const EntreePlan* e = entree(ligne);
    if (!e)
        return {};
    QStringList lignes;
    // The reason for a stop is given only when the entry has no report line. The plan's own error
    // comes first, and the entry's is used when that is empty.
    if (const QString rapport = e->ligneRapport(); !rapport.isEmpty())
        lignes.append(TexteAffichable(rapport));
    else if (e->arrete || e->issue == IssueFichier::NonTraite)
        lignes.append(QStringLiteral("Le renommage s'arrêterait avant ce fichier : ") +
                      TexteAffichable(plan_.erreur.isEmpty() ? e->genere.erreur : plan_.erreur));
    if (e->tropLong)
        lignes.append(QStringLiteral("Le nouveau nom est plus long que ce que le système de "
                                     "fichiers du dossier accepte."));
    if (e->issue == IssueFichier::ExisteDeja)
        lignes.append(QStringLiteral("Un autre fichier porte déjà ce nom : celui-ci garderait le "
                                     "sien."));
    // For a companion the list holds just its main file, so front() is the whole answer.
    if (const QStringList autres = associes(ligne); !autres.isEmpty()) {
        lignes.append(e->membre > 0
                          ? QStringLiteral("Associé à ") + autres.front() +
                                QStringLiteral(" : même numéro, même nouveau nom.")
                          : QStringLiteral("Renommé avec : ") + autres.join(QStringLiteral(", ")));
    }
    const FaitsLus* lus = faits(ligne);
    if (sansDate(*e) && lus) {
        const QString depuis =
            lus->sourceCliche == SourceDateCliche::Aucune
                ? QString()
                : QStringLiteral(", d'après ") + LibelleSourceDateCliche(lus->sourceCliche);
        lignes.append(QStringLiteral("Pas de date de prise de vue : le nom prend le ") +
                      TexteDateHeure(lus->cliche) + depuis + QStringLiteral("."));
    }
    // A message about reading the facts matters only when the shot date does: when it is in the
    // new name or when the list is sorted by it.
    if (lus && !lus->message.isEmpty() &&
        (e->genere.avecCliche || (faits_ && faits_->tri == TriFichiers::ParDateCliche)))
        lignes.append(TexteAffichable(lus->message));
    return lignes.join(u'\n');
}

QVariant ModelePlan::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int ligne = index.row();
    switch (role) {
    case Qt::ToolTipRole:
        return infobulle(ligne);
    case RoleTri:
        // The row number sorts as an integer, which restores the list's order; the other columns
        // sort by their displayed text.
        if (index.column() == ColonneAncien)
            return ligne;
        return data(index, Qt::DisplayRole);
    case Qt::DecorationRole: {
        if (index.column() != ColonneMarque)
            return {};
        const EntreePlan* e = entree(ligne);
        // A plain rename, a group or a companion gets no icon. A rename marked "sans date" passes
        // this test and gets the information icon, unless the plan stops at it.
        if (!e || (e->issue == IssueFichier::Renomme && !sansDate(*e)) || marque(ligne).isEmpty())
            return {};
        const bool probleme = e->issue == IssueFichier::ExisteDeja ||
                              e->issue == IssueFichier::Refuse ||
                              e->issue == IssueFichier::NonTrouve || e->arrete;
        return QApplication::style()->standardIcon(probleme ? QStyle::SP_MessageBoxWarning
                                                            : QStyle::SP_MessageBoxInformation);
    }
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case ColonneAncien:
        // Read from the list and not from the plan, so present names show before any plan has
        // come.
        return fichiers_[static_cast<size_t>(ligne)].texteAffiche();
    case ColonneNouveau: {
        const EntreePlan* e = entree(ligne);
        if (!e)
            return QString();
        // A photo without a shot date that keeps its name shows it unchanged.
        return (e->issue == IssueFichier::GardeSansDate ? e->ancien : e->nouveau).texteAffiche();
    }
    case ColonneMarque:
        return marque(ligne);
    default:
        return {};
    }
}

QVariant ModelePlan::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows get no header text, where the base class would number them.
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
