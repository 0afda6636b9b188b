// SPDX-License-Identifier: GPL-3.0-or-later
// A rare text reads as the QString it was given; an empty one takes no room unless it was kept
// as present, and a copy is its own.

#include "support/rare_text.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

TEST(TexteRare, SeLitCommeLeTexteDonneEtUneCopieEstLaSienne) {
    TexteRare ligne = QStringLiteral("1 existe déjà !");
    TexteRare copie = ligne;
    copie = QStringLiteral("autre");
    EXPECT_EQ(ligne.texte(), QStringLiteral("1 existe déjà !"));
    EXPECT_EQ(copie.texte(), QStringLiteral("autre"));
    const QString& lue = ligne;
    EXPECT_EQ(lue, ligne.texte());

    ligne = QString();
    EXPECT_TRUE(ligne.isEmpty());
    EXPECT_FALSE(ligne.present());
    EXPECT_TRUE(ligne.texte().isEmpty());
    copie.clear();
    EXPECT_FALSE(copie.present());
}

TEST(TexteRare, UnTexteVideGardeCommePresentLeResteALaCopie) {
    const TexteRare base = TexteRare::Present(QString());
    EXPECT_TRUE(base.present());
    EXPECT_TRUE(base.isEmpty());
    TexteRare copie;
    copie = base;
    EXPECT_TRUE(copie.present());
    const TexteRare construite(base);
    EXPECT_TRUE(construite.present());
    EXPECT_FALSE(TexteRare(QString()).present());
}

} // namespace
} // namespace kalvimbra::test
