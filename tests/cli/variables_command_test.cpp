// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-cli variables: the catalogue's tokens and descriptions.

#include "cli_fixture.h"

#include "support/text_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Runs the variables command on a data directory and checks its output, its error text and its
// exit code together. The catalogue comes from Parametres.dat in that directory, and the tests
// after the first remove or replace that file before the launch. Code 0 goes with a full listing,
// 1 with a partial listing and a message, 2 with an empty listing and a message.
TEST_F(CliTest, ChaqueVariableSonTexteEtSaDescription) {
    const ExecutionCli execution =
        LanceCli({QStringLiteral("variables"), QStringLiteral("--data-dir"), donnees()});
    EXPECT_EQ(execution.sortie,
              QStringLiteral("<Nom>\tL'ancien nom du fichier, sans son extension.\n"
                             "<Num>\tLe numéro du fichier.#Il a autant de chiffres que le nombre "
                             "de fichiers.\n"
                             "<DateCliche>\tLa date de prise de vue.\n"
                             "<HeureCliche>\tL'heure de prise de vue.\n"
                             "<Dossier>\tLe nom du dossier.\n"
                             "<DateLongue>\tLa date de prise de vue en toutes lettres.\n"));
    EXPECT_EQ(execution.erreurs, QString());
    EXPECT_EQ(execution.code, 0);
}

TEST_F(CliTest, SansParametresDatLeMessageDeLaFenetre) {
    // Asserting the removal proves that the file was there, so the error below comes from its
    // absence alone.
    ASSERT_TRUE(QFile::remove(donnees() + QStringLiteral("/Parametres.dat")));
    const ExecutionCli execution =
        LanceCli({QStringLiteral("variables"), QStringLiteral("--data-dir"), donnees()});
    EXPECT_EQ(execution.erreurs,
              QStringLiteral("Fichier %1/Parametres.dat inexistant !\n").arg(donnees()));
    EXPECT_EQ(execution.sortie, QString());
    EXPECT_EQ(execution.code, 2);
}

TEST_F(CliTest, ParametresDatIllisibleDonneLaRaison) {
    const QString chemin = donnees() + QStringLiteral("/Parametres.dat");
    ASSERT_TRUE(QFile::remove(chemin));
    ASSERT_TRUE(QDir().mkdir(chemin)); // exists, but cannot be read as a file
    const ExecutionCli execution =
        LanceCli({QStringLiteral("variables"), QStringLiteral("--data-dir"), donnees()});
    // Only the prefix and the path are compared. The reason after them is left open, and the whole
    // text is printed on failure.
    EXPECT_TRUE(
        execution.erreurs.startsWith(QStringLiteral("Impossible de lire le fichier ") + chemin))
        << execution.erreurs.toStdString();
    EXPECT_EQ(execution.sortie, QString());
    EXPECT_EQ(execution.code, 2);
}

TEST_F(CliTest, UneLigneTropLongueLesAutresEtLeMessageDuRenommage) {
    const QString chemin = donnees() + QStringLiteral("/Parametres.dat");
    // The 40000-character description stands between two short lines, so <A> and <B> in the output
    // show that reading goes on past the rejected line.
    ASSERT_TRUE(EcritFichierTexte(
        CheminNatif::depuisTexte(chemin),
        {QStringLiteral("NomFichier\ta\t<A>"),
         QStringLiteral("NomFichier\t") + QString(40000, u'x') + QStringLiteral("\t<L>\t"),
         QStringLiteral("NumFichier\tb\t<B>")}));
    const ExecutionCli execution =
        LanceCli({QStringLiteral("variables"), QStringLiteral("--data-dir"), donnees()});
    EXPECT_EQ(execution.sortie, QStringLiteral("<A>\ta\n<B>\tb\n"));
    EXPECT_EQ(execution.erreurs,
              QStringLiteral("Impossible de lire le fichier %1 : la ligne 2 est trop longue.\n")
                  .arg(chemin));
    EXPECT_EQ(execution.code, 1);
}

} // namespace
} // namespace kalvimbra::test
