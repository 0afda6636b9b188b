// SPDX-License-Identifier: GPL-3.0-or-later
// The undo lines of ASCII names skip the code-page conversion; they must be what the conversion
// gives. The oracle: the same name with an "é" added, which takes the converting path and only
// adds its code page 850 byte (0x82) to the line.

#include "engine/undo_script.h"

#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

NomNatif Nom(const QByteArray& octets) {
    return NomNatif{octets};
}

QByteArray SansE(QByteArray ligne) {
    return ligne.replace('\x82', QByteArray());
}

TEST(LignesAnnulationAscii, EveryAsciiCharacterIsTreatedAsByTheConversion) {
    for (int code = 1; code < 0x80; ++code) {
        for (const QByteArray& forme :
             {QByteArray("x%1y"), QByteArray("%1"), QByteArray("a%1%1")}) {
            QByteArray octets = forme;
            octets.replace("%1", QByteArray(1, char(code)));
            const NomNatif ascii = Nom(octets);
            const NomNatif accentue = Nom(octets + "\xC3\xA9"); // "é" in UTF-8
            const NomNatif autre = Nom("IMG_" + octets);
            const NomNatif autreAccentue = Nom("IMG_" + octets + "\xC3\xA9");
            ASSERT_EQ(NomTransposableEnBat(ascii), NomTransposableEnBat(accentue))
                << "code " << code << " in " << forme.constData();
            if (!NomTransposableEnBat(ascii))
                continue;
            EXPECT_EQ(LigneAnnulationBat(ascii, autre),
                      SansE(LigneAnnulationBat(accentue, autreAccentue)))
                << "code " << code << " in " << forme.constData();
        }
    }
}

TEST(LignesAnnulationAscii, PercentIsDoubledAndControlsGiveARemLine) {
    EXPECT_EQ(LigneAnnulationBat(Nom("100%.JPG"), Nom("a%b.jpg")),
              "ren \"100%%.JPG\" \"a%%b.jpg\"\r\n");
    EXPECT_TRUE(LigneAnnulationBat(Nom("a\tb.JPG"), Nom("c.jpg")).startsWith("rem "));
    EXPECT_TRUE(LigneAnnulationBat(Nom(""), Nom("c.jpg")).startsWith("rem "));
}

TEST(LignesAnnulationAscii, ShellLinesQuoteEveryByte) {
    EXPECT_EQ(LigneAnnulationSh(Nom("l'été.JPG"), Nom("a b.jpg")),
              "renomme 'l'\\''été.JPG' 'a b.jpg'\n");
    EXPECT_EQ(CiteePourSh("''"), "''\\'''\\'''");
    EXPECT_EQ(CiteePourSh(""), "''");
}

} // namespace
} // namespace kalvimbra
