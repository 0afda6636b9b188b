/*
 * Builds a small JPEG in memory: first the TIFF block, with offsets computed from the number of
 * tags, then the APP1 segment around it. The TIFF numbers go low byte first, as its II mark
 * announces, while the segment length goes high byte first.
 */
#include "common/jpeg_exif.h"

namespace kalvimbra::test {

namespace {

void Ajoute16(QByteArray& octets, quint32 valeur) {
    octets.append(char(valeur & 0xFF));
    octets.append(char((valeur >> 8) & 0xFF));
}

void Ajoute32(QByteArray& octets, quint32 valeur) {
    Ajoute16(octets, valeur & 0xFFFF);
    Ajoute16(octets, valeur >> 16);
}

} // namespace

QByteArray JpegAvecExif(const std::vector<std::pair<quint16, QByteArray>>& etiquettesAscii) {
    constexpr quint32 kTypeAscii = 2;
    constexpr quint32 kTypeLong = 4;
    constexpr quint32 kDebutIfd0 = 8;
    // The sub-IFD follows IFD0's count, single 12-byte entry and next-IFD link: 8 + 2 + 12 + 4 =
    // 26.
    constexpr quint32 kDebutSousIfd = kDebutIfd0 + 2 + 12 + 4;
    const quint32 nombre = quint32(etiquettesAscii.size());

    QByteArray tiff("II*\0", 4);
    Ajoute32(tiff, kDebutIfd0);
    Ajoute16(tiff, 1); // IFD0: the Exif sub-IFD pointer alone
    Ajoute16(tiff, 0x8769);
    Ajoute16(tiff, kTypeLong);
    Ajoute32(tiff, 1);
    Ajoute32(tiff, kDebutSousIfd);
    Ajoute32(tiff, 0);

    QByteArray valeurs;
    // Long values go after the sub-IFD, at offsets counted from the II mark. With one tag, a
    // 20-byte date lands at 26 + 2 + 12 + 4 = 44.
    quint32 debutValeurs = kDebutSousIfd + 2 + 12 * nombre + 4;
    Ajoute16(tiff, nombre);
    for (const auto& [etiquette, valeur] : etiquettesAscii) {
        Ajoute16(tiff, etiquette);
        Ajoute16(tiff, kTypeAscii);
        Ajoute32(tiff, quint32(valeur.size()));
        // Up to 4 bytes, TIFF keeps the value in the entry itself, in place of an offset.
        if (valeur.size() <= 4) {
            tiff.append(valeur.leftJustified(4, '\0'));
        } else {
            Ajoute32(tiff, debutValeurs + quint32(valeurs.size()));
            valeurs.append(valeur);
        }
    }
    Ajoute32(tiff, 0);
    tiff.append(valeurs);

    const QByteArray charge = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    // The length counts its own two bytes but not the marker, so charge can hold 65533 bytes at
    // most.
    const int longueur = int(charge.size()) + 2;
    jpeg.append(char((longueur >> 8) & 0xFF));
    jpeg.append(char(longueur & 0xFF));
    jpeg.append(charge);
    jpeg.append("\xFF\xD9", 2);
    return jpeg;
}

QByteArray JpegAvecDateNumerisation(const QByteArray& date) {
    return JpegAvecExif({{0x9004, date + QByteArray(1, '\0')}});
}

} // namespace kalvimbra::test
