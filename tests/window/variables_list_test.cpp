// SPDX-License-Identifier: GPL-3.0-or-later
// The variables list at start-up: a catalogue line or file that cannot be read is said once, in
// the message the rename gives for it, and every readable line is still listed.

#include "window_test_support.h"

#include <QLabel>
#include <QListWidget>

namespace kalvimbra::test {
namespace {

// Starts the window on a damaged catalogue and checks what List2 shows and which message was
// recorded. The catalogue is written or replaced on disk before CreeFenetrePrincipale, which reads
// it while building the window, so the message is there without showing the window or running an
// event loop. One test spoils a single line, the other the whole file.
TEST(ListeDesVariables, UneLigneTropLongueLeMessageEtLesAutresLignes) {
    const QStringList catalogue = {
        QStringLiteral("NomFichier\tL'ancien nom.\t%Nom%\t"),
        QStringLiteral("NomFichier\t") + QString(40000, u'x') + QStringLiteral("\t%Long%\t"),
        QStringLiteral("NumFichier\tLe numéro.#Avec des zéros.\t%Num%\t")};
    EnvironnementFenetre environnement(ModelesDeTest(), catalogue);
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);

    auto* List2 = Controle<QListWidget>(*fenetre, "List2");
    ASSERT_EQ(List2->count(), 2);
    EXPECT_EQ(List2->item(0)->text(), QStringLiteral("%Nom%"));
    EXPECT_EQ(List2->item(1)->text(), QStringLiteral("%Num%"));
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    EXPECT_EQ(environnement.dialogues.messages[0].texte,
              QStringLiteral("Impossible de lire le fichier %1 : la ligne 2 est trop longue.")
                  .arg(environnement.cheminParametres()));
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Erreur);

    // Row 1 comes from the catalogue's third line, so the description must follow the listed
    // entry, not the line's position; its # is shown as a blank line.
    List2->setCurrentRow(1);
    EXPECT_EQ(Controle<QLabel>(*fenetre, "Label1(2)")->text(),
              QStringLiteral("Le numéro.\n\nAvec des zéros."));
}

TEST(ListeDesVariables, UnCatalogueIllisibleEstSignaleAuDemarrage) {
    EnvironnementFenetre environnement;
    ASSERT_TRUE(QFile::remove(environnement.cheminParametres()));
    // A folder under the file's name exists but cannot be read as text, whatever the user's
    // rights.
    ASSERT_TRUE(QDir().mkdir(environnement.cheminParametres()));
    auto fenetre = CreeFenetrePrincipale(environnement.options());
    ASSERT_NE(fenetre, nullptr);

    EXPECT_EQ(Controle<QListWidget>(*fenetre, "List2")->count(), 0);
    ASSERT_EQ(environnement.dialogues.messages.size(), 1u);
    // Only the start is compared; the wording after the path is left open.
    EXPECT_TRUE(environnement.dialogues.messages[0].texte.startsWith(
        QStringLiteral("Impossible de lire le fichier ") + environnement.cheminParametres()))
        << environnement.dialogues.messages[0].texte.toStdString();
    EXPECT_EQ(environnement.dialogues.messages[0].icone, IconeMessage::Erreur);
}

} // namespace
} // namespace kalvimbra::test
