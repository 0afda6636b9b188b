// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/photo_fixtures.h"

#include "common/exif_builder.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kalvimbra::bench {

namespace {

using test::ConstructeurExif;
using test::Ifd;

// Builds the Exif block of one photo. The same date goes into three entries, one in the first
// directory and two in the Exif one.
QByteArray SegmentExif(const QDateTime& cliche, int tailleMakerNote) {
    // Exif writes dates with colons throughout, as in "2021:03:01 08:00:00".
    const QByteArray date = cliche.toString("yyyy:MM:dd HH:mm:ss").toLatin1();
    ConstructeurExif exif;
    exif.valeursIfd0AvantExif()
        .ascii(Ifd::Zero, 0x010F, "Canon")
        .ascii(Ifd::Zero, 0x0110, "Canon EOS 400D DIGITAL")
        .court(Ifd::Zero, 0x0112, 1)
        .rationnel(Ifd::Zero, 0x011A, 72, 1)
        .rationnel(Ifd::Zero, 0x011B, 72, 1)
        .court(Ifd::Zero, 0x0128, 2)
        .ascii(Ifd::Zero, 0x0132, date);
    if (tailleMakerNote > 0) // its value is stored first, before those of the dates
        exif.entree(Ifd::Exif, 0x927C, test::type::Undefined, quint32(tailleMakerNote),
                    QByteArray(tailleMakerNote, 'm'));
    // The explicit length of 4 keeps the zero byte at the end of one value, which a plain C string
    // would drop.
    exif.rationnel(Ifd::Exif, 0x829A, 1, 250)
        .rationnel(Ifd::Exif, 0x829D, 28, 10)
        .court(Ifd::Exif, 0x8827, 400)
        .entree(Ifd::Exif, 0x9000, test::type::Undefined, 4, "0221")
        .ascii(Ifd::Exif, 0x9003, date)
        .ascii(Ifd::Exif, 0x9004, date)
        .entree(Ifd::Exif, 0x9101, test::type::Undefined, 4, QByteArray("\x01\x02\x03\x00", 4))
        .rationnelSigne(Ifd::Exif, 0x9201, 8, 1)
        .rationnel(Ifd::Exif, 0x9202, 3, 1)
        .court(Ifd::Exif, 0x9209, 16)
        .rationnel(Ifd::Exif, 0x920A, 50, 1)
        .court(Ifd::Exif, 0xA001, 1)
        .court(Ifd::Exif, 0xA002, 16)
        .court(Ifd::Exif, 0xA003, 16);
    return exif.segment();
}

// Encoded on the first call and then shared, so that a folder of 100,000 photos costs one JPEG
// encoding. The photos differ only in their Exif block and file time.
const QByteArray& PetitJpeg() {
    static const QByteArray jpeg = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, qRgb(x * 16, y * 16, 128));
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "JPEG", 80);
        return octets;
    }();
    return jpeg;
}

// The file's modification time is `secondes`, as a camera's card copied with its times gives
// each photo its own (so that no run can lean on files sharing a second).
bool EcritFichier(const QByteArray& chemin, const QByteArray& octets, qint64 secondes) {
    // O_EXCL makes an existing file an error, so a leftover photo is never silently reused or
    // overwritten.
    const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, octets.constData(), size_t(octets.size())) == octets.size();
    const timespec temps[2] = {{time_t(secondes), 0}, {time_t(secondes), 0}};
    // Set after the write, which would otherwise move the modification time to now. The two
    // entries are the access and modification times.
    const bool date = ::futimens(fd, temps) == 0;
    // close() stands first in the condition, so the descriptor is released even when the write or
    // the date failed.
    return ::close(fd) == 0 && ok && date;
}

} // namespace

QByteArray PhotoAvecDate(const QDateTime& cliche, int tailleMakerNote) {
    const QByteArray& jpeg = PetitJpeg();
    // right behind the start-of-image marker
    return jpeg.left(2) + SegmentExif(cliche, tailleMakerNote) + jpeg.mid(2);
}

// Numbers are padded to five digits: 1 gives IMG_00001.jpg. 100000 gives IMG_100000.jpg, which in
// plain character order falls between IMG_10000.jpg and IMG_10001.jpg.
QStringList NomsPhotos(int nombre) {
    QStringList noms;
    noms.reserve(nombre);
    for (int i = 1; i <= nombre; ++i)
        noms << QString("IMG_%1.jpg").arg(i, 5, 10, QChar('0'));
    return noms;
}

QStringList EcritDossierPhotos(const QString& dossier, int nombre) {
    // Shuffles the ranks so that the order of the dates differs from that of the names, and a sort
    // by date has real work to do. The seed depends only on the count, so folders of one size get
    // the same dates on each run.
    std::vector<int> rang(static_cast<size_t>(nombre));
    std::iota(rang.begin(), rang.end(), 0);
    std::shuffle(rang.begin(), rang.end(), std::mt19937(20240601u + unsigned(nombre)));
    const QDateTime debut(QDate(2021, 3, 1), QTime(8, 0, 0));
    const QStringList noms = NomsPhotos(nombre);
    const QByteArray prefixe = (dossier + "/").toUtf8();
    for (int i = 0; i < nombre; ++i) {
        // Ranks are 3917 s apart: rank 0 is 08:00:00 and rank 1 is 09:05:17, so no two photos
        // share a second. Widening before the multiplication avoids an int overflow for very large
        // folders.
        const QDateTime cliche = debut.addSecs(qint64(rang[size_t(i)]) * 3917);
        // The first failure returns an empty list, which callers test for. Files already written
        // stay until the folder is removed.
        if (!EcritFichier(prefixe + noms[i].toUtf8(), PhotoAvecDate(cliche),
                          cliche.toSecsSinceEpoch()))
            return {};
    }
    return noms;
}

// The error_code overload reports failures without throwing, and the result is dropped: a folder
// that is already gone is no problem.
void SupprimeDossier(const QString& dossier) {
    std::error_code erreur;
    std::filesystem::remove_all(std::filesystem::path(dossier.toStdString()), erreur);
}

// Writes whole scan lines through a pointer, as setPixel would be slow for 24 million pixels. A
// 32-bit RGB line can be addressed as QRgb values.
bool EcritGrandePhoto(const QString& chemin) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The colours vary from pixel to pixel, so that the decoder does not get a flat picture.
        // The mask keeps each within 0 to 255: x = 80, y = 120 gives 680 & 255 = 168, 80 ^ 120 =
        // 40 and 2 * 3 = 6.
        for (int x = 0; x < image.width(); ++x)
            ligne[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, ((x / 40) * (y / 40)) & 255);
    }
    return image.save(chemin, "JPEG", 90);
}

} // namespace kalvimbra::bench
