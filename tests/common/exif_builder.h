// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds EXIF blocks for the tests: "Exif" 00 00, then a TIFF header in either byte order, IFD0
// and an optional Exif sub-IFD with entries of any type, each value in its 4-byte field or at an
// offset. And JPEG files from Qt with such a block inserted as an APP1 segment after SOI.
//
// Layout of tiff(): header (8 bytes, IFD0 at offset 8), IFD0, the Exif sub-IFD, then the values
// longer than 4 bytes in entry order; with valeursIfd0AvantExif(), IFD0's values come between
// IFD0 and the sub-IFD instead. When the sub-IFD has entries and IFD0 has no entry 0x8769, an
// ExifOffset entry (LONG) pointing to it is appended to IFD0.

#include "exif/exif_tags.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kalvimbra::test {

enum class Ordre { Intel, Motorola };
enum class Ifd { Zero, Exif };

namespace type = kalvimbra::TypesTiff;

class ConstructeurExif {
public:
    explicit ConstructeurExif(Ordre ordre = Ordre::Intel);

    // An entry whose value bytes (already in the file's order) go into the field when they are
    // 4 bytes or fewer (padded with zeros), otherwise after the IFDs at an offset.
    ConstructeurExif& entree(Ifd ifd, quint16 tag, quint16 type, quint32 nombre,
                             const QByteArray& valeur);
    // An entry whose 4-byte field is given as it is (an offset past the window, a raw value).
    ConstructeurExif& entreeChamp(Ifd ifd, quint16 tag, quint16 type, quint32 nombre,
                                  quint32 champ);

    // Shortcuts, each value encoded in the builder's byte order.
    ConstructeurExif& ascii(Ifd ifd, quint16 tag, const QByteArray& texte); // with its zero
    ConstructeurExif& court(Ifd ifd, quint16 tag, quint16 valeur);
    ConstructeurExif& long32(Ifd ifd, quint16 tag, quint32 valeur);
    ConstructeurExif& rationnel(Ifd ifd, quint16 tag, quint32 numerateur, quint32 denominateur);
    ConstructeurExif& rationnelSigne(Ifd ifd, quint16 tag, qint32 numerateur, qint32 denominateur);

    // The bytes of numbers in the builder's byte order.
    QByteArray octets16(quint16 valeur) const;
    QByteArray octets32(quint32 valeur) const;
    QByteArray rationnels(const std::vector<std::pair<quint32, quint32>>& valeurs) const;

    // The two bytes at the start of the TIFF header ("II" or "MM" by default).
    ConstructeurExif& marqueOrdre(const QByteArray& deuxOctets);
    // Leaves out the ExifOffset entry that would point to the sub-IFD.
    ConstructeurExif& sansExifOffset();
    // Stores IFD0's values before the sub-IFD, so that a long one pushes the sub-IFD away.
    ConstructeurExif& valeursIfd0AvantExif();
    // `taille` bytes of image data between the header and IFD0, as TIFF writers often place them.
    ConstructeurExif& pixelsAvantIfd0(quint32 taille);

    QByteArray tiff() const;
    QByteArray bloc() const;    // "Exif" 00 00 + tiff()
    QByteArray segment() const; // FF E1, length, bloc()

private:
    struct Entree {
        quint16 tag;
        quint16 type;
        quint32 nombre;
        QByteArray valeur;
        std::optional<quint32> champ;
    };
    void ecrit16(QByteArray& octets, quint16 valeur) const;
    void ecrit32(QByteArray& octets, quint32 valeur) const;
    std::vector<Entree>& liste(Ifd ifd) { return ifd == Ifd::Zero ? m_ifd0 : m_exif; }

    Ordre m_ordre;
    QByteArray m_marque;
    bool m_exifOffset = true;
    bool m_valeursIfd0Avant = false;
    quint32 m_pixels = 0;
    std::vector<Entree> m_ifd0;
    std::vector<Entree> m_exif;
};

// A small JPEG written by Qt (QImage saved as JPEG), with `segmentApp1` inserted after SOI; when
// `remplissage` is above 0, a comment segment carrying that many bytes comes before it.
QByteArray JpegAvecSegment(const QByteArray& segmentApp1, qsizetype remplissage = 0);
// The position of the "Exif" bytes in JpegAvecSegment(segment, remplissage).
qsizetype PositionExifDansJpeg(qsizetype remplissage);
// A JPEG segment: FF, the marker, the length (2 bytes, big-endian, counting itself), the payload.
// `longueur` gives the length field as it is (a length that lies).
QByteArray SegmentJpeg(quint8 marqueur, const QByteArray& contenu,
                       std::optional<quint16> longueur = std::nullopt);
// A small JPEG written by Qt with `segments` inserted after SOI, in order.
QByteArray JpegAvecSegments(const std::vector<QByteArray>& segments);
// A JPEG written by Qt without any EXIF block.
QByteArray JpegSansExif();
// A JPEG whose Exif sub-IFD holds DateTimeDigitized (0x9004): `date` and its zero.
QByteArray JpegAvecDateNumerisation(const QByteArray& date);

bool EcritFichier(const QString& chemin, const QByteArray& octets);

} // namespace kalvimbra::test
