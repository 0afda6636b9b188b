// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The boxes of an ISO base media file (HEIF, AVIF, CR3, JPEG XL's container, MP4, MOV, 3GP),
// walked by positional reads only: a movie header at the end of a file of several gigabytes costs
// a few reads, never the file.
//
//   box:  size (4, big-endian, counting the whole box) | type (4) | [large size (8) when size
//         is 1] | [16-byte user type when type is "uuid"] | payload
//   size 0: the box runs to the end of its parent (at the top level, of the file).
//
// The bounds, so that a hostile file can neither make the reading run without end nor reach
// outside what it read: a box must lie inside its parent; at most BoitesMax boxes are looked at
// and OctetsLusMax bytes read per file; every position handed out lies inside the file's size and
// every read that does not give all its bytes is a failure (an empty answer).

#include "support/byte_source.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <optional>

namespace kalvimbra::bmff {

// A four-character code as the number its bytes make, big-endian ("moov" is 0x6D6F6F76).
constexpr quint32 Code(const char (&texte)[5]) {
    return quint32(quint8(texte[0])) << 24 | quint32(quint8(texte[1])) << 16 |
           quint32(quint8(texte[2])) << 8 | quint32(quint8(texte[3]));
}

// Big-endian numbers of 2, 4 and 8 bytes from `octets` at `position`; nothing when they do not
// all lie inside.
std::optional<quint16> Lit16(QByteArrayView octets, qsizetype position);
std::optional<quint32> Lit32(QByteArrayView octets, qsizetype position);
std::optional<quint64> Lit64(QByteArrayView octets, qsizetype position);

using Uuid = std::array<quint8, 16>;

struct Boite {
    quint32 type = 0;
    qint64 debut = 0;   // position of its size field in the file
    qint64 contenu = 0; // position of its payload
    qint64 fin = 0;     // position just past it
    Uuid uuid{};        // the user type of a "uuid" box; zeros otherwise
    qint64 tailleContenu() const { return fin - contenu; }
};

inline constexpr int BoitesMax = 4096;
inline constexpr qint64 OctetsLusMax = qint64(4) << 20;
// Reads are made by blocks of at least this size, so that the headers of neighbouring boxes and
// the small boxes after them come from one read.
inline constexpr qsizetype BlocLecture = 4096;
// The most bytes handed over of one EXIF block or XMP packet.
inline constexpr qint64 TailleElementMax = qint64(256) << 10;

// A box inside bytes already read: positions are indexes of those bytes. A size 0 runs to their
// end; a large size and a user type are understood as in the file.
struct BoiteLue {
    quint32 type = 0;
    qsizetype contenu = 0;
    qsizetype fin = 0;
};
std::optional<BoiteLue> BoiteDans(QByteArrayView octets, qsizetype position);
// The first box of `type` among those that fill `octets` from `position`.
std::optional<BoiteLue> ChercheDans(QByteArrayView octets, qsizetype position, quint32 type);

class LecteurBoites {
public:
    // `debut`: the file's first bytes when already read (used instead of reading them again).
    explicit LecteurBoites(SourceOctets& source, QByteArray debut = {});

    qint64 taille() const { return taille_; }

    // The first box of `type` among the boxes that fill [debut, fin) one after the other; nothing
    // when there is none, or at the first box that does not fit (the rest is not trusted).
    std::optional<Boite> cherche(qint64 debut, qint64 fin, quint32 type);
    std::optional<Boite> chercheDans(const Boite& parent, quint32 type, qint64 saut = 0) {
        return cherche(parent.contenu + saut, parent.fin, type);
    }
    // The box whose header starts at `position` and that ends at or before `fin`.
    std::optional<Boite> boiteA(qint64 position, qint64 fin);

    // Exactly `nombre` bytes from `position`, or nothing: past the file's end, beyond the bounds
    // of the reading, or when the file gives fewer.
    std::optional<QByteArray> lit(qint64 position, qint64 nombre);
    // The payload of a box, at most `maximum` bytes of it (the start of a longer one).
    std::optional<QByteArray> litContenu(const Boite& boite, qint64 maximum);

    // The bytes read from the file so far (those of `debut` not counted).
    qint64 octetsLus() const { return octetsLus_; }

private:
    SourceOctets& source_;
    qint64 taille_ = 0;
    qint64 octetsLus_ = 0;
    int boitesVues_ = 0;
    QByteArray debut_;
    QByteArray bloc_;
    qint64 positionBloc_ = -1;
};

} // namespace kalvimbra::bmff
