// SPDX-License-Identifier: GPL-3.0-or-later
// ListeCatalogue: the catalogue as the variables lists show it, and the one message for a line or
// a file that cannot be read.

#include "common/engine_fixtures.h"
#include "engine/catalogue.h"
#include "engine/catalogue_listing.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

// Beyond what the field helper splits.
QString LigneTropLongue() {
    // Apart from its 40000-character description the line has the usual fields, so only its length
    // can be the reason for refusing it.
    return QStringLiteral("NomFichier\t") + QString(40000, u'x') + QStringLiteral("\t<Long>\t");
}

TEST(ListeCatalogue, ChaqueLigneSonJetonEtSaDescriptionTelleQuelle) {
    QTemporaryDir dossier;
    // The lines end differently on purpose: an empty last field, no fourth field, and a filled
    // one. None of this may change the token or the description.
    const QString chemin = test::EcritCatalogue(
        dossier.path(), {QStringLiteral("NomFichier\tL'ancien nom.#Exemple : IMG\t<Nom>\t"),
                         QStringLiteral("Inconnu\tPas un genre connu.\t<X>"),
                         QStringLiteral("DateCliché\tLa date.\t<D>\tyyyy")});
    const ListeVariables liste = ListeCatalogue(CheminNatif::depuisTexte(chemin));
    EXPECT_TRUE(liste.lu);
    EXPECT_EQ(liste.erreur, QString());
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(liste.variables.size(), 3u);
    EXPECT_EQ(liste.variables[0].jeton, QStringLiteral("<Nom>"));
    // The # stays in the text as written; the listing does not interpret it.
    EXPECT_EQ(liste.variables[0].description, QStringLiteral("L'ancien nom.#Exemple : IMG"));
    // A line of an unknown kind is listed like the others.
    EXPECT_EQ(liste.variables[1].jeton, QStringLiteral("<X>"));
    EXPECT_EQ(liste.variables[2].description, QStringLiteral("La date."));
}

TEST(ListeCatalogue, UneLigneTropLongueLeMessageDuRenommageEtLesAutresLignes) {
    QTemporaryDir dossier;
    const QString chemin = test::EcritCatalogue(
        dossier.path(), {QStringLiteral("NomFichier\ta\t<A>"), LigneTropLongue(),
                         QStringLiteral("NumFichier\tb\t<B>"), LigneTropLongue()});
    const ListeVariables liste = ListeCatalogue(CheminNatif::depuisTexte(chemin));
    // A line that is too long does not make the file unreadable: lu stays true and the valid lines
    // on both sides are kept.
    EXPECT_TRUE(liste.lu);
    ASSERT_EQ(liste.variables.size(), 2u);
    EXPECT_EQ(liste.variables[0].jeton, QStringLiteral("<A>"));
    EXPECT_EQ(liste.variables[1].jeton, QStringLiteral("<B>"));
    EXPECT_EQ(liste.erreur,
              QStringLiteral("Impossible de lire le fichier %1 : la ligne 2 est trop longue.")
                  .arg(chemin));
    EXPECT_EQ(liste.erreur, LitCatalogue(CheminNatif::depuisTexte(chemin)).erreur);
}

TEST(ListeCatalogue, UnFichierIllisibleRienEtLaRaison) {
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(QStringLiteral("Parametres.dat"));
    // A folder in place of the file makes reading fail whatever rights the user has.
    ASSERT_TRUE(QDir().mkdir(chemin));
    const ListeVariables liste = ListeCatalogue(CheminNatif::depuisTexte(chemin));
    EXPECT_FALSE(liste.lu);
    EXPECT_TRUE(liste.variables.empty());
    // Only the start is fixed, as the reason that follows may depend on the system.
    EXPECT_TRUE(liste.erreur.startsWith(QStringLiteral("Impossible de lire le fichier ") + chemin))
        << liste.erreur.toStdString();
    EXPECT_EQ(liste.erreur, LitCatalogue(CheminNatif::depuisTexte(chemin)).erreur);
}

} // namespace
} // namespace kalvimbra
