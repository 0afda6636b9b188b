// SPDX-License-Identifier: GPL-3.0-or-later
// An empty path on the command line (an unset variable in a user's script) names nothing: it is
// refused with exit code 2, never taken for the current folder.

#include "cli_fixture.h"

#include "common/disk_fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

struct CasCheminVide {
    const char* nom;
    QStringList arguments; // "DONNEES" stands for the data folder of the test
    const char* premiereLigne;
};

void PrintTo(const CasCheminVide& cas, std::ostream* flux) {
    *flux << cas.nom;
}

class CheminVide : public CliTest, public ::testing::WithParamInterface<CasCheminVide> {};

// Run from inside the photo folder, whose files would be renamed if "" stood for it.
TEST_P(CheminVide, RefuseAvecLeCode2SansRienChanger) {
    ecrit(QStringLiteral("a.jpg"));
    ecrit(QStringLiteral("b.jpg"));
    ASSERT_TRUE(EcritFichier(photos(), "Annuler renommage.sh", "#!/bin/sh\n"));
    const auto avant = EtatDossier(photos());
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("DONNEES"), donnees());
    const QString courant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(photos()));

    const ExecutionCli execution = LanceCli(arguments);

    QDir::setCurrent(courant);
    EXPECT_EQ(execution.code, 2);
    EXPECT_EQ(execution.erreurs.section(u'\n', 0, 0), QString::fromUtf8(GetParam().premiereLigne));
    EXPECT_EQ(EtatDossier(photos()), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CheminVide,
    ::testing::Values(
        CasCheminVide{"RenommerDossierVide",
                      {"rename", "-y", "-t", "k<Num>", "--data-dir", "DONNEES", ""},
                      "Chemin vide : DOSSIER ne peut pas être \"\" (le dossier courant s'écrit « "
                      ". »)."},
        CasCheminVide{"RenommerDonneesVides",
                      {"rename", "-y", "-t", "k<Num>", "--data-dir", "", "."},
                      "Chemin vide : --data-dir ne peut pas être \"\" (le dossier courant s'écrit "
                      "« . »)."},
        CasCheminVide{"AnnulerDossierVide",
                      {"undo", ""},
                      "Chemin vide : DOSSIER ne peut pas être \"\" (le dossier courant s'écrit « "
                      ". »)."},
        CasCheminVide{"ExifFichierVide",
                      {"exif", "a.jpg", ""},
                      "Chemin vide : FICHIER ne peut pas être \"\" (le dossier courant s'écrit « "
                      ". »)."},
        CasCheminVide{"VariablesDonneesVides",
                      {"variables", "--data-dir="},
                      "Chemin vide : --data-dir ne peut pas être \"\" (le dossier courant s'écrit "
                      "« . »)."}),
    [](const ::testing::TestParamInfo<CasCheminVide>& info) { return info.param.nom; });

} // namespace
} // namespace kalvimbra::test
