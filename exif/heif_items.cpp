// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/heif_items.h"

#include <vector>

namespace kalvimbra::bmff {

namespace {

// The most bytes read of iinf, iloc or iref: a picture of a few hundred tiles needs some KiB.
constexpr qint64 TailleTableMax = qint64(1) << 20;
// Caps the entries walked in iinf and in iloc, whatever count the box declares; an item listed
// later is not found.
constexpr quint32 ElementsMax = 4096;
// An iloc entry with more extents than this ends the search with nothing, instead of being cut to
// the first 64.
constexpr quint16 EtenduesMax = 64;

// typeContenu is a view into the iinf bytes, so those must outlive the list of items.
struct InfoElement {
    quint32 id = 0;
    quint32 type = 0;
    QByteArrayView typeContenu; // of a "mime" item
};

// A number of 2 bytes, or of 4 when `quatre`.
std::optional<quint32> LitNombre(QByteArrayView octets, qsizetype position, bool quatre) {
    if (quatre)
        return Lit32(octets, position);
    const std::optional<quint16> court = Lit16(octets, position);
    if (!court)
        return std::nullopt;
    return quint32(*court);
}

// The text that ends at the first zero byte from `position` (to the end when there is none).
QByteArrayView TexteZero(QByteArrayView octets, qsizetype position) {
    if (position >= octets.size())
        return {};
    const QByteArrayView reste = octets.sliced(position);
    const qsizetype zero = reste.indexOf('\0');
    return zero < 0 ? reste : reste.first(zero);
}

// The infe boxes of an iinf payload (versions 2 and 3, those that tell an item's type).
std::vector<InfoElement> LitInfos(QByteArrayView iinf) {
    std::vector<InfoElement> infos;
    if (iinf.isEmpty())
        return infos;
    // Version 0 has a 2-byte count at 4 and its first infe at 6; other versions have a 4-byte
    // count, which puts the first infe at 8.
    const bool court = iinf[0] == 0;
    const std::optional<quint32> nombre = LitNombre(iinf, 4, !court);
    if (!nombre)
        return infos;
    qsizetype position = court ? 6 : 8;
    for (quint32 i = 0; i < *nombre && i < ElementsMax; ++i) {
        const std::optional<BoiteLue> infe = BoiteDans(iinf, position);
        if (!infe)
            break;
        // Moves on before the checks below, so that an entry skipped by continue is not read
        // again.
        position = infe->fin;
        const QByteArrayView octets = iinf.sliced(infe->contenu, infe->fin - infe->contenu);
        if (infe->type != Code("infe") || octets.isEmpty() || (octets[0] != 2 && octets[0] != 3))
            continue;
        const bool id32 = octets[0] == 3;
        const std::optional<quint32> id = LitNombre(octets, 4, id32);
        // The item number follows 4 bytes of version and flags, and 2 bytes of protection index
        // come before the type. With a 2-byte number the type is thus at 8 and the name at 12.
        const qsizetype apresId = id32 ? 8 : 6;
        const std::optional<quint32> type = Lit32(octets, apresId + 2);
        if (!id || !type)
            continue;
        InfoElement info{*id, *type, {}};
        if (*type == Code("mime")) {
            const QByteArrayView nom = TexteZero(octets, apresId + 6);
            // The content type starts after the name's zero byte. If the name has no terminator,
            // this position lies past the end and TexteZero returns an empty view.
            info.typeContenu = TexteZero(octets, apresId + 6 + nom.size() + 1);
        }
        infos.push_back(info);
    }
    return infos;
}

struct Emplacement {
    quint16 methode = 0;
    quint64 base = 0;
    std::vector<std::pair<quint64, quint64>> etendues; // offset, length (0: to the end)
};

// A number of 0, 4 or 8 bytes at `position`, which moves past it.
std::optional<quint64> LitTaille(QByteArrayView octets, qsizetype& position, int taille) {
    // Stays empty for a size other than 0, 4 or 8, which makes the callers give up. Size 0 means
    // the field is absent: it reads as 0 and takes no bytes.
    std::optional<quint64> valeur;
    if (taille == 0)
        valeur = 0;
    else if (taille == 4)
        valeur = Lit32(octets, position);
    else if (taille == 8)
        valeur = Lit64(octets, position);
    position += taille;
    return valeur;
}

// Entries vary in length, so those before the wanted one must be decoded in full to find where it
// starts. One unreadable entry therefore ends the search, even if the wanted item comes later.
std::optional<Emplacement> EmplacementDe(QByteArrayView iloc, quint32 cherche) {
    if (iloc.size() < 8)
        return std::nullopt;
    const int version = quint8(iloc[0]);
    if (version > 2)
        return std::nullopt;
    // Two sizes share each byte, one per half: 0x48 means 4-byte offsets and 8-byte lengths.
    const int tailleOffset = quint8(iloc[4]) >> 4, tailleLongueur = quint8(iloc[4]) & 15;
    const int tailleBase = quint8(iloc[5]) >> 4;
    // Version 0 has no extent index, so the low half of this byte is ignored there.
    const int tailleIndex = version > 0 ? quint8(iloc[5]) & 15 : 0;
    qsizetype position = 6;
    const std::optional<quint32> nombre = LitNombre(iloc, position, version == 2);
    position += version < 2 ? 2 : 4;
    for (quint32 i = 0; nombre && i < *nombre && i < ElementsMax; ++i) {
        const std::optional<quint32> id = LitNombre(iloc, position, version == 2);
        position += version < 2 ? 2 : 4;
        Emplacement emplacement;
        if (version > 0) {
            const std::optional<quint16> methode = Lit16(iloc, position);
            if (!methode)
                return std::nullopt;
            // The method is in the low 4 bits; the other 12 are dropped.
            emplacement.methode = *methode & 15;
            position += 2;
        }
        position += 2; // data reference index
        const std::optional<quint64> base = LitTaille(iloc, position, tailleBase);
        const std::optional<quint16> etendues = Lit16(iloc, position);
        position += 2;
        if (!id || !base || !etendues || *etendues > EtenduesMax)
            return std::nullopt;
        emplacement.base = *base;
        for (quint16 e = 0; e < *etendues; ++e) {
            // The index is read only to step over it; its value is not used.
            if (!LitTaille(iloc, position, tailleIndex))
                return std::nullopt;
            const std::optional<quint64> offset = LitTaille(iloc, position, tailleOffset);
            const std::optional<quint64> longueur = LitTaille(iloc, position, tailleLongueur);
            if (!offset || !longueur)
                return std::nullopt;
            emplacement.etendues.emplace_back(*offset, *longueur);
        }
        if (*id == cherche)
            return emplacement;
    }
    return std::nullopt;
}

// The item cherche's bytes, at most `maximum` of them, joined from its extents; nothing when one
// lies outside the file (or outside idat for construction method 1).
std::optional<QByteArray> LitElement(LecteurBoites& lecteur, const Emplacement& emplacement,
                                     const std::optional<Boite>& idat, qint64 maximum) {
    qint64 debut = 0;
    // Offsets count from the start of the file and may reach its end, unless method 1 narrows the
    // range to the payload of idat.
    qint64 fin = lecteur.taille();
    if (emplacement.methode == 1) {
        if (!idat)
            return std::nullopt;
        debut = idat->contenu;
        fin = idat->fin;
    } else if (emplacement.methode != 0) {
        return std::nullopt; // method 2, bytes of another item: not written for metadata
    }
    QByteArray octets;
    for (const auto& [offset, longueur] : emplacement.etendues) {
        const quint64 espace = quint64(fin - debut);
        // Compares by subtraction because base + offset could wrap around in 64 bits. With 1000
        // bytes of room and a base of 400, offsets up to 600 pass.
        if (emplacement.base > espace || offset > espace - emplacement.base)
            return std::nullopt;
        const qint64 position = debut + qint64(emplacement.base + offset);
        const qint64 reste = fin - position;
        if (longueur > quint64(reste))
            return std::nullopt;
        // A length of 0 takes all that remains of the range. The read is also cut to the room left
        // under maximum: with a maximum of 100 and 70 bytes already joined, an extent of 50 gives
        // 30.
        const qint64 nombre =
            std::min(longueur == 0 ? reste : qint64(longueur), maximum - octets.size());
        const std::optional<QByteArray> partie = lecteur.lit(position, nombre);
        if (!partie)
            return std::nullopt;
        octets += *partie;
        if (octets.size() >= maximum)
            break;
    }
    return octets;
}

// Whether iref holds a "cdsc" reference from `element` to `principal`.
bool Decrit(QByteArrayView iref, quint32 element, quint32 principal) {
    if (iref.size() < 4)
        return false;
    // The version of iref sets the width of the item numbers in all its references: 2 bytes for
    // version 0, 4 otherwise.
    const bool id32 = iref[0] != 0;
    const int tailleId = id32 ? 4 : 2;
    const auto litId = [&](qsizetype position) { return LitNombre(iref, position, id32); };
    qsizetype position = 4;
    for (int vues = 0; position < iref.size() && vues < BoitesMax; ++vues) {
        const std::optional<BoiteLue> reference = BoiteDans(iref, position);
        if (!reference)
            return false;
        position = reference->fin;
        // litId gives an optional, and an empty one equals no item number, so a failed read counts
        // as a mismatch.
        if (reference->type != Code("cdsc") || litId(reference->contenu) != element)
            continue;
        const std::optional<quint16> nombre = Lit16(iref, reference->contenu + tailleId);
        for (quint16 i = 0; nombre && i < *nombre; ++i) {
            // The targets follow the source number and a 2-byte count. With 2-byte numbers, the
            // third target (i = 2) is 8 bytes into the payload.
            const qsizetype place = reference->contenu + tailleId + 2 + qsizetype(i) * tailleId;
            // The declared count may exceed what the box holds; stopping at its end keeps bytes of
            // the next reference from being taken as targets.
            if (place + tailleId > reference->fin)
                break;
            if (litId(place) == principal)
                return true;
        }
    }
    return false;
}

} // namespace

QByteArray TiffDeBlocExif(QByteArrayView bloc) {
    const std::optional<quint32> offset = Lit32(bloc, 0);
    // The subtraction cannot go negative here, since reading the offset already required 4 bytes.
    if (!offset || *offset > quint64(bloc.size() - 4))
        return {};
    constexpr QByteArrayView PrefixeExif("Exif\0\0", 6);
    const auto enTeteTiff = [&bloc](qsizetype position) {
        const QByteArrayView reste = bloc.sliced(position);
        return reste.startsWith(QByteArrayView("II*\0", 4)) ||
               reste.startsWith(QByteArrayView("MM\0*", 4));
    };
    // An offset of 6 leads straight to the header at 10. An offset of 0 leads to the "Exif" prefix
    // at 4, and skipping its 6 bytes gives 10 as well.
    qsizetype position = 4 + qsizetype(*offset);
    if (bloc.sliced(position).startsWith(PrefixeExif))
        position += 6;
    else if (!enTeteTiff(position) && bloc.sliced(4).startsWith(PrefixeExif) && enTeteTiff(10))
        position = 10;
    return bloc.sliced(position).toByteArray();
}

ElementsHeif LitElementsHeif(LecteurBoites& lecteur, bool xmpAussi) {
    ElementsHeif elements;
    const std::optional<Boite> meta = lecteur.cherche(0, lecteur.taille(), Code("meta"));
    if (!meta)
        return elements;
    std::optional<Boite> pitm, iinf, iloc, iref, idat;
    // The children of meta start after its 4 bytes of version and flags.
    for (qint64 position = meta->contenu + 4; position < meta->fin;) {
        const std::optional<Boite> boite = lecteur.boiteA(position, meta->fin);
        if (!boite)
            break;
        position = boite->fin;
        for (auto [type, place] : {std::pair{Code("pitm"), &pitm},
                                   {Code("iinf"), &iinf},
                                   {Code("iloc"), &iloc},
                                   {Code("iref"), &iref},
                                   {Code("idat"), &idat}}) {
            // The first box of a type is kept and later ones are ignored.
            if (boite->type == type && !*place)
                *place = boite;
        }
    }
    // Only these two are required. Without pitm or iref the first Exif item is taken, and without
    // idat only items stored with method 0 can be read.
    if (!iinf || !iloc)
        return elements;
    const std::optional<QByteArray> infos = lecteur.litContenu(*iinf, TailleTableMax);
    const std::optional<QByteArray> emplacements = lecteur.litContenu(*iloc, TailleTableMax);
    if (!infos || !emplacements)
        return elements;

    std::optional<quint32> principal;
    if (pitm) {
        // 8 bytes are enough: version and flags, then an item number of 2 or 4 bytes.
        if (const std::optional<QByteArray> octets = lecteur.litContenu(*pitm, 8)) {
            principal = LitNombre(*octets, 4, !octets->isEmpty() && octets->at(0) != 0);
        }
    }
    const std::optional<QByteArray> references =
        iref ? lecteur.litContenu(*iref, TailleTableMax) : std::nullopt;

    const std::vector<InfoElement> liste = LitInfos(*infos);
    std::optional<quint32> exif, xmp;
    for (const InfoElement& info : liste) {
        if (info.type == Code("Exif")) {
            const bool decritPrincipal =
                principal && references && Decrit(*references, info.id, *principal);
            // The first Exif item is held until one that describes the primary item replaces it.
            // With items 5 and 9, where 9 describes the primary, exif goes from 5 to 9 and the
            // loop ends.
            if (!exif || decritPrincipal)
                exif = info.id;
            if (decritPrincipal)
                break;
        }
    }
    for (const InfoElement& info : liste) {
        if (!xmpAussi)
            break;
        if (info.type == Code("mime") && info.typeContenu == "application/rdf+xml") {
            xmp = info.id;
            break;
        }
    }
    // An item that is absent, not located or not readable gives empty bytes, so a failure on one
    // item does not prevent reading the other.
    const auto litElement = [&](std::optional<quint32> id) -> QByteArray {
        if (!id)
            return {};
        const std::optional<Emplacement> emplacement = EmplacementDe(*emplacements, *id);
        if (!emplacement)
            return {};
        return LitElement(lecteur, *emplacement, idat, TailleElementMax).value_or(QByteArray());
    };
    // With no Exif item the block is empty, its offset cannot be read, and tiff stays empty too.
    elements.tiff = TiffDeBlocExif(litElement(exif));
    elements.xmp = litElement(xmp);
    return elements;
}

} // namespace kalvimbra::bmff
