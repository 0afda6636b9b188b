// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of files that Qt's image plugins do not show: the largest JPEG that a raw file
// embeds, turned by the raw file's orientation when the JPEG has none of its own; a HEIF picture
// without a decoder says so. Every file is assembled in the test.

#include "common/bmff_builder.h"
#include "common/exif_builder.h"
#include "window/preview_image.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvimbra::test {
namespace {

// Assembles small raw and HEIF files in memory, writes them to a temporary folder and checks the
// size, colour or message of the preview loaded from them. Jpeg makes pictures of one plain
// colour, so a single pixel can tell which embedded picture was chosen. Ecrit16 and Ecrit32 lay
// down the fields of the TIFF structure that RawAvecApercus wraps around two such pictures. The
// last test needs no file: it checks the orientation table and the turning of pixels.
QByteArray Jpeg(int largeur, int hauteur, Qt::GlobalColor couleur) {
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPG");
    return octets;
}

// Low byte first, whatever the machine's own order: 0x0112 is written as 12 then 01.
void Ecrit16(QByteArray& octets, quint16 valeur) {
    octets += char(valeur & 0xFF);
    octets += char(valeur >> 8);
}

// Low half first, so that all four bytes run from lowest to highest: 80 is written as 50 00 00 00
// in hexadecimal.
void Ecrit32(QByteArray& octets, quint32 valeur) {
    Ecrit16(octets, quint16(valeur & 0xFFFF));
    Ecrit16(octets, quint16(valeur >> 16));
}

// A little-endian TIFF-based raw file: IFD0 (Orientation, a small JPEG preview) then IFD1
// (JPEGInterchangeFormat: the large one), then both pictures. No raw data Qt could decode.
QByteArray RawAvecApercus(quint16 orientation, const QByteArray& petit, const QByteArray& grand) {
    // A directory takes 2 bytes for its entry count, 12 for each entry and 4 for the offset of the
    // next one. IFD0 starts at 8, so IFD1 starts at 8 + 2 + 36 + 4 = 50 and the pictures at 50 + 2
    // + 24 + 4 = 80. Adding an entry means changing its count here, or the offsets no longer fit.
    const quint32 ifd0 = 8, entrees0 = 3, ifd1 = ifd0 + 2 + entrees0 * 12 + 4, entrees1 = 2;
    const quint32 donnees = ifd1 + 2 + entrees1 * 12 + 4;
    // The length is given because the header ends with a zero byte, which would otherwise be taken
    // for the end of the string.
    QByteArray octets("II*\0", 4);
    Ecrit32(octets, ifd0);
    // Every entry holds one value, stored in the entry itself. A 16-bit value can be written as 32
    // bits because, in this byte order, its two bytes still come first.
    const auto entree = [&octets](quint16 tag, quint16 type, quint32 valeur) {
        Ecrit16(octets, tag);
        Ecrit16(octets, type);
        Ecrit32(octets, 1);
        Ecrit32(octets, valeur);
    };
    Ecrit16(octets, entrees0);
    entree(0x0112, 3, orientation);
    entree(0x0201, 4, donnees);
    entree(0x0202, 4, quint32(petit.size()));
    // Links IFD0 to IFD1; without it a reader would not reach the large picture.
    Ecrit32(octets, ifd1);
    Ecrit16(octets, entrees1);
    // The large picture follows the small one directly, in the order of the final concatenation.
    entree(0x0201, 4, donnees + quint32(petit.size()));
    entree(0x0202, 4, quint32(grand.size()));
    // A zero offset ends the chain of directories.
    Ecrit32(octets, 0);
    return octets + petit + grand;
}

class ApercuRaw : public ::testing::Test {
protected:
    // Uses EXPECT, since ASSERT cannot be used in a function that returns a value.
    QString ecrit(const QString& nom, const QByteArray& octets) {
        const QString chemin = dossier_.filePath(nom);
        EXPECT_TRUE(EcritFichier(chemin, octets));
        return chemin;
    }
    QTemporaryDir dossier_;
};

// Both pictures are twice as wide as high, so either would fill 200 x 100: the red pixel is what
// proves the large one was taken. The threshold of 200 leaves room for JPEG loss.
TEST_F(ApercuRaw, LePlusGrandJpegEstMontre) {
    const QString chemin = ecrit(QStringLiteral("photo.nef"),
                                 RawAvecApercus(1, Jpeg(16, 8, Qt::blue), Jpeg(300, 150, Qt::red)));
    const ApercuFichier apercu = ChargeApercu(chemin, {200, 200});
    ASSERT_FALSE(apercu.image.isNull());
    EXPECT_EQ(apercu.image.size(), QSize(200, 100));
    EXPECT_GT(qRed(apercu.image.pixel(100, 50)), 200);
    EXPECT_TRUE(apercu.message.isEmpty());
}

// Orientation 6 is a quarter turn: 300 x 150 becomes 150 x 300, which fits the frame as 100 x 200.
TEST_F(ApercuRaw, LOrientationDuRawTourneLApercu) {
    const QString chemin = ecrit(QStringLiteral("photo.cr2"),
                                 RawAvecApercus(6, Jpeg(16, 8, Qt::blue), Jpeg(300, 150, Qt::red)));
    EXPECT_EQ(ChargeImageApercu(chemin, {200, 200}).size(), QSize(100, 200));
}

TEST_F(ApercuRaw, LeJpegDuPrvwDUnCr3) {
    const QString chemin =
        ecrit(QStringLiteral("photo.cr3"),
              Cr3(ConstructeurExif().tiff(), ConstructeurExif().tiff(), Jpeg(160, 120, Qt::green)));
    EXPECT_EQ(ChargeImageApercu(chemin, {80, 80}).size(), QSize(80, 60));
}

TEST_F(ApercuRaw, LeJpegDUnRaf) {
    const QByteArray jpeg = Jpeg(120, 60, Qt::yellow);
    // The text is 28 bytes long, so with the padding the header is 128 bytes and the JPEG starts
    // at 128. The two replacements write that position at 84 and the JPEG's length at 88, each
    // over 4 bytes, so the header keeps its size.
    QByteArray raf = QByteArray("FUJIFILMCCD-RAW 0201FF383501") + QByteArray(100, '\0');
    raf.replace(84, 4, Gros32(quint32(raf.size())));
    raf.replace(88, 4, Gros32(quint32(jpeg.size())));
    const QString chemin = ecrit(QStringLiteral("photo.raf"), raf + jpeg);
    EXPECT_EQ(ChargeImageApercu(chemin, {60, 60}).size(), QSize(60, 30));
}

// Despite its truncated end, the file still yields a picture, the small one: 16 x 8 enlarged to
// 200 x 100. With both lengths at zero there is neither picture nor message.
TEST_F(ApercuRaw, UnJpegDontLaPositionDebordeNeMontreRien) {
    QByteArray raw = RawAvecApercus(1, Jpeg(16, 8, Qt::blue), Jpeg(300, 150, Qt::red));
    raw.truncate(raw.size() - 100); // the large JPEG runs past the end of the file
    const QString chemin = ecrit(QStringLiteral("coupe.nef"), raw);
    // The small one is whole: it is shown.
    EXPECT_EQ(ChargeImageApercu(chemin, {200, 200}).size(), QSize(200, 100));
    const QString vide = ecrit(QStringLiteral("vide.nef"), RawAvecApercus(1, {}, {}));
    EXPECT_TRUE(ChargeApercu(vide, {200, 200}).image.isNull());
    EXPECT_TRUE(ChargeApercu(vide, {200, 200}).message.isEmpty());
}

// The picture is null and the reason is in the message, unlike the raw file without previews
// above, which leaves both empty.
TEST_F(ApercuRaw, UneImageHeifSansDecodeurLeDit) {
    ReglagesHeif heif;
    heif.tiff = ConstructeurExif().tiff();
    const QString chemin = ecrit(QStringLiteral("IMG_0001.HEIC"), Heif(heif));
    const ApercuFichier apercu = ChargeApercu(chemin, {200, 200});
    EXPECT_TRUE(apercu.image.isNull());
    EXPECT_EQ(apercu.message, QString::fromUtf8(TexteHeifSansDecodeur));
}

struct CasOrientation {
    int orientation;
    QImageIOHandler::Transformation attendue;
};

TEST(Orientations, CommeLeLecteurJpegDeQt) {
    // Values outside 1 to 8, here 0 and 9, mean no turn. The first element names its type so that
    // the type of the list can be deduced; the others can then be bare braces.
    for (const CasOrientation cas : {CasOrientation{0, QImageIOHandler::TransformationNone},
                                     {1, QImageIOHandler::TransformationNone},
                                     {2, QImageIOHandler::TransformationMirror},
                                     {3, QImageIOHandler::TransformationRotate180},
                                     {4, QImageIOHandler::TransformationFlip},
                                     {5, QImageIOHandler::TransformationFlipAndRotate90},
                                     {6, QImageIOHandler::TransformationRotate90},
                                     {7, QImageIOHandler::TransformationMirrorAndRotate90},
                                     {8, QImageIOHandler::TransformationRotate270},
                                     {9, QImageIOHandler::TransformationNone}})
        EXPECT_EQ(TransformationDeLOrientation(cas.orientation), cas.attendue) << cas.orientation;
    // A 2 x 1 picture, left pixel red: turned a quarter clockwise, red is on top.
    QImage image(2, 1, QImage::Format_RGB32);
    // Two different colours in one row, so each turn can be told from the pixel that ends up at
    // the top.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage tournee = Tourne(image, QImageIOHandler::TransformationRotate90);
    ASSERT_EQ(tournee.size(), QSize(1, 2));
    EXPECT_EQ(tournee.pixel(0, 0), qRgb(255, 0, 0));
    // Flipping a single row changes nothing, so the quarter turn alone decides and red is on top
    // again.
    const QImage transposee = Tourne(image, QImageIOHandler::TransformationFlipAndRotate90);
    EXPECT_EQ(transposee.pixel(0, 0), qRgb(255, 0, 0));
    // The other way round, the left end goes to the bottom and blue comes out on top.
    const QImage anti = Tourne(image, QImageIOHandler::TransformationRotate270);
    EXPECT_EQ(anti.pixel(0, 0), qRgb(0, 0, 255));
}

} // namespace
} // namespace kalvimbra::test
