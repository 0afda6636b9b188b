// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/bmff_boxes.h"

#include <algorithm>

namespace kalvimbra::bmff {

// Decodes big-endian numbers and box headers, from bytes in memory or from a source read through
// LecteurBoites. In both cases a walk goes from the end of one box to the start of the next, and
// it always advances because a box smaller than its own header is refused. LecteurBoites fetches
// through lit, which keeps one block for later requests. Its byte and box counts are never reset,
// so all searches made with one reader draw on the same allowance.
std::optional<quint16> Lit16(QByteArrayView octets, qsizetype position) {
    if (position < 0 || position > octets.size() - 2)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(octets.data()) + position;
    return quint16(p[0] << 8 | p[1]);
}

std::optional<quint32> Lit32(QByteArrayView octets, qsizetype position) {
    if (position < 0 || position > octets.size() - 4)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(octets.data()) + position;
    // Each byte is widened before its shift: as an int, a first byte of 0x80 or more would
    // overflow at << 24.
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

std::optional<quint64> Lit64(QByteArrayView octets, qsizetype position) {
    const std::optional<quint32> haut = Lit32(octets, position);
    const std::optional<quint32> bas = Lit32(octets, position + 4);
    if (!haut || !bas)
        return std::nullopt;
    return quint64(*haut) << 32 | *bas;
}

std::optional<BoiteLue> BoiteDans(QByteArrayView octets, qsizetype position) {
    const std::optional<quint32> taille32 = Lit32(octets, position);
    const std::optional<quint32> type = Lit32(octets, position + 4);
    if (!taille32 || !type)
        return std::nullopt;
    const qsizetype reste = octets.size() - position;
    qint64 taille = *taille32;
    qsizetype entete = 8;
    if (*taille32 == 1) {
        const std::optional<quint64> grande = Lit64(octets, position + 8);
        // Compared while still unsigned, so that a size of 2^63 or more is refused here and cannot
        // turn negative in the cast below.
        if (!grande || *grande > quint64(reste))
            return std::nullopt;
        taille = qint64(*grande);
        entete = 16;
    } else if (*taille32 == 0) {
        taille = reste;
    }
    if (*type == Code("uuid"))
        entete += 16;
    // A "uuid" box of size 20 is refused, for instance: its header alone takes 8 + 16 = 24 bytes.
    if (taille < entete || taille > reste)
        return std::nullopt;
    return BoiteLue{*type, position + entete, position + qsizetype(taille)};
}

std::optional<BoiteLue> ChercheDans(QByteArrayView octets, qsizetype position, quint32 type) {
    // This count starts afresh at each call, unlike boitesVues_ in the reader.
    for (int vues = 0; position < octets.size() && vues < BoitesMax; ++vues) {
        const std::optional<BoiteLue> boite = BoiteDans(octets, position);
        if (!boite)
            return std::nullopt;
        if (boite->type == type)
            return boite;
        position = boite->fin;
    }
    return std::nullopt;
}

LecteurBoites::LecteurBoites(SourceOctets& source, QByteArray debut)
    : source_(source), taille_(std::max<qint64>(0, source.taille())), debut_(std::move(debut)) {
    if (debut_.size() > taille_)
        debut_.truncate(qsizetype(taille_));
}

std::optional<QByteArray> LecteurBoites::lit(qint64 position, qint64 nombre) {
    // The order matters: once position is known not to exceed taille_, the subtraction cannot go
    // negative, and no sum of two large numbers can overflow.
    if (position < 0 || nombre < 0 || position > taille_ || nombre > taille_ - position)
        return std::nullopt;
    if (nombre == 0)
        return QByteArray();
    // Memory serves a request only when it holds the whole range; one that straddles the end of
    // debut_ or bloc_ is read again in full.
    if (position + nombre <= debut_.size())
        return debut_.mid(qsizetype(position), qsizetype(nombre));
    if (positionBloc_ >= 0 && position >= positionBloc_ &&
        position + nombre <= positionBloc_ + bloc_.size())
        return bloc_.mid(qsizetype(position - positionBloc_), qsizetype(nombre));
    // In a file of 12,000 bytes, 32 bytes asked at 10,000 give max(32, 4096) = 4096, then
    // min(4096, 2000) = 2000 bytes to read.
    const qint64 aLire = std::min(std::max<qint64>(nombre, BlocLecture), taille_ - position);
    if (aLire > OctetsLusMax - octetsLus_)
        return std::nullopt;
    // Charged before the read and for the whole block, so a read that fails uses up the allowance
    // too.
    octetsLus_ += aLire;
    QByteArray octets = source_.lit(position, qsizetype(aLire));
    // Measured against the request, not the block: a short block still serves if it covers nombre.
    if (octets.size() < nombre)
        return std::nullopt;
    if (aLire == nombre)
        return octets; // a large read is not kept: it is used once
    bloc_ = std::move(octets);
    positionBloc_ = position;
    return bloc_.first(qsizetype(nombre));
}

std::optional<Boite> LecteurBoites::boiteA(qint64 position, qint64 fin) {
    fin = std::min(fin, taille_);
    if (position < 0 || fin - position < 8 || ++boitesVues_ > BoitesMax)
        return std::nullopt;
    // 32 bytes hold the longest header: 8, then 8 for a large size, then 16 for the user type.
    // Near the parent's end there may be fewer, hence the checks below; the first 8 are certain.
    const qint64 enTete = std::min<qint64>(32, fin - position);
    const std::optional<QByteArray> octets = lit(position, enTete);
    if (!octets)
        return std::nullopt;
    Boite boite;
    boite.debut = position;
    boite.type = *Lit32(*octets, 4);
    const quint32 taille32 = *Lit32(*octets, 0);
    qint64 taille = taille32;
    qint64 entete = 8;
    if (taille32 == 1) {
        const std::optional<quint64> grande = Lit64(*octets, 8);
        if (!grande || *grande > quint64(fin - position))
            return std::nullopt;
        taille = qint64(*grande);
        entete = 16;
    } else if (taille32 == 0) {
        taille = fin - position;
    }
    if (boite.type == Code("uuid")) {
        if (octets->size() < entete + 16)
            return std::nullopt;
        std::copy_n(reinterpret_cast<const quint8*>(octets->constData()) + entete, 16,
                    boite.uuid.begin());
        entete += 16;
    }
    if (taille < entete || taille > fin - position)
        return std::nullopt;
    boite.contenu = position + entete;
    boite.fin = position + taille;
    return boite;
}

std::optional<Boite> LecteurBoites::cherche(qint64 debut, qint64 fin, quint32 type) {
    qint64 position = debut;
    // Each search walks from debut again and counts its boxes again: two searches that each pass
    // the same ten boxes use twenty of BoitesMax.
    while (position < fin) {
        const std::optional<Boite> boite = boiteA(position, fin);
        if (!boite)
            return std::nullopt;
        if (boite->type == type)
            return boite;
        position = boite->fin;
    }
    return std::nullopt;
}

std::optional<QByteArray> LecteurBoites::litContenu(const Boite& boite, qint64 maximum) {
    return lit(boite.contenu, std::min(boite.tailleContenu(), maximum));
}

} // namespace kalvimbra::bmff
