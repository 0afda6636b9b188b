// SPDX-License-Identifier: GPL-3.0-or-later
// The rename plan as the window's table shows it: each file's names and mark, in the list's order.

#include "window/plan_table.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

EntreePlan Entree(qsizetype position, const char* ancien, const char* nouveau, IssueFichier issue,
                  const char* ligne, const char* messageLu = "") {
    EntreePlan entree;
    entree.position = position;
    entree.ancien = {ancien};
    entree.nouveau = {nouveau};
    entree.issue = issue;
    entree.ligne = QString::fromUtf8(ligne);
    entree.messageLu = QString::fromUtf8(messageLu);
    return entree;
}

TEST(TableDuPlan, MontreChaqueFichierALaPlaceDeLaListeAvecSaMarque) {
    PlanRenommage plan;
    // In the order of numbering, not the list's.
    plan.entrees = {
        Entree(2, "c.jpg", "1.JPG", IssueFichier::Renomme, "c.jpg -> 1.JPG"),
        Entree(0, "a.jpg", "2.JPG", IssueFichier::ExisteDeja, "2 existe déjà !"),
        Entree(1, "b.jpg", "b.JPG", IssueFichier::DejaSelonModele, "b déjà selon le modèle."),
        Entree(3, "d\xff.jpg", "3.JPG", IssueFichier::Renomme, "d.jpg -> 3.JPG",
               "Kalvimbra n'a pas réussi à convertir la date"),
    };
    ModelePlan modele;
    modele.definitPlan({{"a.jpg"}, {"b.jpg"}, {"c.jpg"}, {"d\xff.jpg"}}, plan);
    ASSERT_EQ(modele.rowCount(), 4);
    ASSERT_EQ(modele.columnCount(), 3);
    const auto texte = [&modele](int ligne, int colonne, int role = Qt::DisplayRole) {
        return modele.data(modele.index(ligne, colonne), role).toString();
    };
    EXPECT_EQ(texte(0, ModelePlan::ColonneAncien), QStringLiteral("a.jpg"));
    EXPECT_EQ(texte(0, ModelePlan::ColonneNouveau), QStringLiteral("2.JPG"));
    EXPECT_EQ(texte(0, ModelePlan::ColonneMarque), QStringLiteral("pris"));
    EXPECT_EQ(texte(0, ModelePlan::ColonneMarque, Qt::ToolTipRole),
              QStringLiteral("2 existe déjà !"));
    EXPECT_EQ(texte(1, ModelePlan::ColonneMarque), QStringLiteral("gardé"));
    EXPECT_EQ(texte(2, ModelePlan::ColonneNouveau), QStringLiteral("1.JPG"));
    EXPECT_EQ(texte(2, ModelePlan::ColonneMarque), QString());
    EXPECT_EQ(texte(3, ModelePlan::ColonneAncien), QStringLiteral("d\uFFFD.jpg"));
    EXPECT_EQ(texte(3, ModelePlan::ColonneMarque), QStringLiteral("sans date"));
    EXPECT_EQ(texte(3, ModelePlan::ColonneAncien, Qt::ToolTipRole),
              QStringLiteral("d.jpg -> 3.JPG\nKalvimbra n'a pas réussi à convertir la date"));
    EXPECT_EQ(modele.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Nouveau nom"));
}

} // namespace
} // namespace kalvimbra::test
