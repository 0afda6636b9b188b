// SPDX-License-Identifier: GPL-3.0-or-later
// An error that escapes the engine during a rename: the window says so, shows what the files
// are now, and takes the next run and its own closing as before.

#include "common/file_system_relay.h"
#include "support/error.h"
#include "window/folder_controls.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace kalvimbra::test {
namespace {

// The machine's file system, whose renames raise while `leve` is set.
class SystemeQuiLeve : public SystemeFichiersRelais {
public:
    SystemeQuiLeve() : SystemeFichiersRelais(SystemeFichiersLocal()) {}
    bool leve = true;

    Resultat renommeSansEcraser(const CheminNatif& d, const NomNatif& a, const NomNatif& n,
                                const AvantReservation& avant = {}) override {
        if (leve)
            throw KalvimbraError("Panne du disque.");
        return SystemeFichiersRelais::renommeSansEcraser(d, a, n, avant);
    }
};

TEST(ErreurDuMoteur, LaFenetreLeDitEtRedevientDisponible) {
    EnvironnementFenetre environnement;
    environnement.ajoutePhoto(QStringLiteral("a.jpg"));
    SystemeQuiLeve systeme;
    OptionsFenetre options = environnement.options();
    options.systeme = &systeme;
    auto fenetre = CreeFenetrePrincipale(options);
    ASSERT_NE(fenetre, nullptr);
    ASSERT_NO_FATAL_FAILURE(OuvreLesPhotos(*fenetre, environnement));
    auto* Command1 = Controle<QPushButton>(*fenetre, "Command1");

    Command1->click();
    ASSERT_FALSE(environnement.dialogues.messages.empty());
    const MessageVu& message = environnement.dialogues.messages.back();
    EXPECT_EQ(message.texte,
              QStringLiteral("Le renommage s'est arrêté sur une erreur : Panne du disque."));
    EXPECT_EQ(message.icone, IconeMessage::Erreur);
    EXPECT_FALSE(Controle<QListWidget>(*fenetre, "List1")->isHidden());

    // The next run goes ahead: its question is asked and the file renamed.
    systeme.leve = false;
    environnement.dialogues.questions.clear();
    Command1->click();
    EXPECT_EQ(environnement.dialogues.questions.size(), 1);
    const auto* File1 = Controle<VueListeFichiers>(*fenetre, "File1");
    ASSERT_EQ(File1->count(), 1);
    EXPECT_EQ(TexteDeLigne(*File1, 0), QStringLiteral("vue 1.JPG"));
    EXPECT_TRUE(fenetre->close());
}

} // namespace
} // namespace kalvimbra::test
