// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged blocks: every cut and every changed byte of a complete sample gives a status, never a
// crash, and never a read outside the window (the sanitizer build checks the reads).

#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

QByteArray Echantillon(Ordre ordre) {
    ConstructeurExif b(ordre);
    b.ascii(Ifd::Zero, 0x010F, "Kalvi")
        .rationnel(Ifd::Zero, 0x011A, 72, 1)
        .entree(Ifd::Zero, 0x013E, type::Rational, 2, b.rationnels({{313, 1000}, {329, 1000}}))
        .rationnel(Ifd::Exif, 0x829A, 1, 250)
        .rationnel(Ifd::Exif, 0x9202, 3, 1)
        .rationnelSigne(Ifd::Exif, 0x9201, 8, 1)
        .rationnelSigne(Ifd::Exif, 0x9204, -1, 3)
        .entree(Ifd::Exif, 0x9000, type::Undefined, 4, "0220")
        .entree(Ifd::Exif, 0x9101, type::Undefined, 4, QByteArray("\x01\x02\x03\x00", 4))
        .entree(Ifd::Exif, 0x927C, type::Undefined, 12, "Kalvimbra!!!")
        .entree(Ifd::Exif, 0xA300, type::Undefined, 1, "\x03")
        .entree(Ifd::Exif, 0x0001, type::Double, 1, QByteArray(8, '\x7F'))
        .entree(Ifd::Exif, 0x0002, type::SShort, 1, b.octets16(0x8000))
        .ascii(Ifd::Exif, 0x9004, "2003:11:29 07:55:00");
    return b.bloc();
}

class Endommage : public ::testing::TestWithParam<Ordre> {};

TEST_P(Endommage, EveryCutGivesAStatus) {
    const QByteArray bloc = Echantillon(GetParam());
    ASSERT_EQ(LitOctets(bloc).ReadStatus(), 0);
    for (qsizetype longueur = 0; longueur < bloc.size(); ++longueur) {
        const clsEXIF exif = LitOctets(bloc.left(longueur));
        EXPECT_LE(exif.ReadStatus(), 2);
        // Empty: 2; "Exif" and its zero incomplete: 1; the TIFF header incomplete: 2.
        const int attendu = longueur == 0   ? 2
                            : longueur < 5  ? 1
                            : longueur < 14 ? 2
                                            : exif.ReadStatus();
        EXPECT_EQ(exif.ReadStatus(), attendu) << longueur;
    }
}

TEST_P(Endommage, EveryChangedByteGivesAStatus) {
    const QByteArray bloc = Echantillon(GetParam());
    for (qsizetype position = 0; position < bloc.size(); ++position) {
        for (char octet : {'\x00', '\x7F', '\x80', '\xFF'}) {
            QByteArray change = bloc;
            change[position] = octet;
            const clsEXIF exif = LitOctets(change);
            EXPECT_LE(exif.ReadStatus(), 2);
            if (exif.ReadStatus() == 2) {
                EXPECT_EQ(exif.ListInfo(), "Could not open the file.");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ordres, Endommage, ::testing::Values(Ordre::Intel, Ordre::Motorola),
                         [](const auto& info) {
                             return info.param == Ordre::Intel ? "Intel" : "Motorola";
                         });

TEST(Endommage, ReadingTwiceGivesTheSameEntries) {
    clsEXIF exif(SansReglesAffichage());
    exif.setImageBytes("a.jpg", Echantillon(Ordre::Intel));
    const QString premiere = exif.ListInfo();
    exif.setImageBytes("a.jpg", Echantillon(Ordre::Intel));
    EXPECT_EQ(exif.ListInfo(), premiere);
}

} // namespace
} // namespace kalvimbra::test
