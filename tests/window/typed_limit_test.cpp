// SPDX-License-Identifier: GPL-3.0-or-later
// The typing limit of the small text boxes: it stops typing and pasting, not the program.

#include "window/typed_limit.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace kalvimbra {
namespace {

const QString kVingtCinq = QStringLiteral("abcdefghijklmnopqrstuvwxy");

TEST(LimiteDeSaisie, CeQuiEstTapeOuColleAuDelaDeLaLimiteEstCoupe) {
    QLineEdit zone;
    LimiteLaSaisie(&zone, 20);
    zone.insert(kVingtCinq); // a paste: what fits is kept
    EXPECT_EQ(zone.text(), kVingtCinq.left(20));
    zone.insert(QStringLiteral("z"));
    EXPECT_EQ(zone.text(), kVingtCinq.left(20));

    zone.setText(QStringLiteral("0123456789012345678")); // 19 characters
    zone.setCursorPosition(5);
    zone.insert(QStringLiteral("ABC")); // typed in the middle: only the first fits
    EXPECT_EQ(zone.text(), QStringLiteral("01234A56789012345678"));
    EXPECT_EQ(zone.cursorPosition(), 6);
}

TEST(LimiteDeSaisie, UnTexteLongMisParLeProgrammeResteEntier) {
    QLineEdit zone;
    LimiteLaSaisie(&zone, 20);
    DefinitTexteZone(&zone, kVingtCinq);
    EXPECT_EQ(zone.text(), kVingtCinq);
    EXPECT_TRUE(zone.hasAcceptableInput());

    zone.insert(QStringLiteral("z")); // typing cannot lengthen it
    EXPECT_EQ(zone.text(), kVingtCinq);
    zone.backspace(); // deleting shortens it, and the allowance with it
    EXPECT_EQ(zone.text(), kVingtCinq.left(24));
    zone.insert(QStringLiteral("z"));
    EXPECT_EQ(zone.text(), kVingtCinq.left(24));
    zone.selectAll();
    zone.insert(QStringLiteral("court")); // replaced by a short text: the limit is back
    zone.insert(kVingtCinq);
    EXPECT_EQ(zone.text().size(), 20);

    zone.setText(kVingtCinq); // a plain setText is held to the limit, as typing is
    EXPECT_EQ(zone.text(), kVingtCinq.left(20));
}

} // namespace
} // namespace kalvimbra
