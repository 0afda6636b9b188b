// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/bmff_builder.h"

namespace kalvimbra::test {

// Assembles ISO base media files in memory by joining byte arrays: big-endian integers go into
// boxes, and boxes become the payload of other boxes until a whole HEIF, CR3, JPEG XL or movie
// file is returned. A box's size is taken from its finished payload, so content is built from the
// inside out. The HEIF builder also has to write data positions, so it builds its meta box twice,
// once to measure it and once with the real values. No state is kept between calls.
QByteArray Gros16(quint16 valeur) {
    QByteArray octets;
    octets += char(valeur >> 8);
    octets += char(valeur & 0xFF);
    return octets;
}

// The high half comes first: 0x01020304 gives the bytes 01 02 03 04.
QByteArray Gros32(quint32 valeur) {
    return Gros16(quint16(valeur >> 16)) + Gros16(quint16(valeur & 0xFFFF));
}

QByteArray Gros64(quint64 valeur) {
    return Gros32(quint32(valeur >> 32)) + Gros32(quint32(valeur & 0xFFFFFFFF));
}

// The parameter is a reference to five chars, so a literal of another length does not compile;
// four are copied and the terminator is dropped. The size counts the 8 header bytes, so an empty
// payload gives 8.
QByteArray Boite(const char (&type)[5], const QByteArray& contenu) {
    return Gros32(quint32(8 + contenu.size())) + QByteArray(type, 4) + contenu;
}

// The size 1 announces a 64-bit size after the type. The header is then 4 + 4 + 8 = 16 bytes, so a
// payload of 64 bytes is recorded as 80.
QByteArray GrandeBoite(const char (&type)[5], const QByteArray& contenu) {
    return Gros32(1) + QByteArray(type, 4) + Gros64(quint64(16 + contenu.size())) + contenu;
}

// One version byte and three zero flag bytes lead the payload, which makes the box 12 bytes longer
// than `contenu`.
QByteArray BoitePleine(const char (&type)[5], quint8 version, const QByteArray& contenu) {
    return Boite(type, char(version) + QByteArray(3, '\0') + contenu);
}

QByteArray BoiteUuid(const QByteArray& uuid, const QByteArray& contenu) {
    return Boite("uuid", uuid + contenu);
}

QByteArray Ftyp(const QByteArray& majeure, const std::vector<QByteArray>& compatibles) {
    // The zero after the major brand is the minor version. The compatible brands are appended as
    // given, so each must be exactly four bytes long.
    QByteArray contenu = majeure.left(4) + Gros32(0);
    for (const QByteArray& marque : compatibles)
        contenu += marque;
    return Boite("ftyp", contenu);
}

QByteArray BlocExifHeif(const QByteArray& tiff) {
    // The 6 is the distance from the end of this field to the TIFF header, that is, the length of
    // "Exif" 00 00. The explicit length keeps the two zeros, which a plain C string would lose.
    return Gros32(6) + QByteArray("Exif\0\0", 6) + tiff;
}

namespace {

// A width of 0 gives no bytes at all, which is how iloc leaves out a field whose declared size is
// 0.
QByteArray Nombre(quint64 valeur, int taille) {
    if (taille == 4)
        return Gros32(quint32(valeur));
    if (taille == 8)
        return Gros64(valeur);
    return {};
}

QByteArray Infe(quint16 id, const char (&type)[5], const QByteArray& typeContenu = {}) {
    // The last zero byte is an empty item name. A content type follows with its own terminator
    // only when given, as for the mime item.
    QByteArray contenu = Gros16(id) + Gros16(0) + QByteArray(type, 4) + QByteArray(1, '\0');
    if (!typeContenu.isEmpty())
        contenu += typeContenu + QByteArray(1, '\0');
    return BoitePleine("infe", 2, contenu);
}

// One item, as both the iloc table and the data boxes need it. Its bytes go to idat when
// `dansIdat` is set, to mdat otherwise. `etendues` divides the size in Iloc, so it must be at
// least 1.
struct Element {
    quint32 id;
    QByteArray octets;
    bool dansIdat;
    int etendues;
};

// `positions` runs parallel to `elements`: an entry counts from the start of the file for an item
// in mdat, and from the start of the idat payload for an item in idat.
QByteArray Iloc(const ReglagesHeif& r, const std::vector<Element>& elements,
                const std::vector<qint64>& positions) {
    // Version 2 widens the item count and the item ids from 16 to 32 bits.
    const bool id32 = r.versionIloc == 2;
    QByteArray contenu;
    // Two sizes share this byte: the offset size in the high half, the length size, fixed at 4, in
    // the low half. An offset size of 8 gives 0x84.
    contenu += char(r.tailleOffset << 4 | 4);
    contenu += char(r.tailleBase << 4);
    contenu += id32 ? Gros32(quint32(elements.size())) : Gros16(quint16(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& element = elements[i];
        contenu += id32 ? Gros32(element.id) : Gros16(quint16(element.id));
        // The construction method is a field from version 1 on: 0 for a file offset, 1 for idat.
        if (r.versionIloc > 0)
            contenu += Gros16(element.dansIdat ? 1 : 0);
        contenu += Gros16(0);
        const qint64 position = positions[i];
        const bool base = r.tailleBase > 0;
        contenu += Nombre(quint64(base ? position : 0), r.tailleBase);
        contenu += Gros16(quint16(element.etendues));
        const qsizetype part = element.octets.size() / element.etendues;
        for (int e = 0; e < element.etendues; ++e) {
            const qsizetype debut = e * part;
            // The last extent takes the remainder, so no byte is lost: 10 bytes in 3 extents give
            // lengths 3, 3 and 4 at 0, 3 and 6.
            const qsizetype longueur =
                e + 1 == element.etendues ? element.octets.size() - debut : part;
            // With a base, extents hold only their distance from it; without one, each holds the
            // full position. An offset size of 0 writes nothing here, which suits a single extent
            // placed by its base.
            contenu += Nombre(quint64(base ? debut : position + debut), r.tailleOffset);
            contenu += Gros32(quint32(longueur));
        }
    }
    return BoitePleine("iloc", r.versionIloc, contenu);
}

} // namespace

QByteArray Heif(const ReglagesHeif& r) {
    std::vector<Element> elements{{1, QByteArray("PIXELS__"), false, 1}};
    // These ten bytes are a big-endian TIFF whose directory, at offset 8, has no entries, so
    // reading this item yields no date. It is pushed before item 2 to come first in both iinf and
    // iloc.
    if (r.exifAvantAutre)
        elements.push_back({4, BlocExifHeif(QByteArray("MM\0*\0\0\0\x08\0\0", 10)), false, 1});
    if (!r.tiff.isEmpty())
        elements.push_back({2, BlocExifHeif(r.tiff), r.dansIdat, r.etendues});
    if (!r.xmp.isEmpty())
        elements.push_back({3, r.xmp, false, 1});

    QByteArray iinf = Gros16(quint16(elements.size()));
    for (const Element& element : elements) {
        if (element.id == 3)
            iinf += Infe(3, "mime", "application/rdf+xml");
        else
            iinf += element.id == 1 ? Infe(1, "hvc1") : Infe(quint16(element.id), "Exif");
    }
    QByteArray iref;
    if (r.exifAvantAutre) {
        // Each cdsc box holds the source item, a count and the target. Item 4 points to item 99,
        // which is not in the file, and item 2 to the picture, item 1.
        iref = BoitePleine("iref", 0,
                           Boite("cdsc", Gros16(4) + Gros16(1) + Gros16(99)) +
                               Boite("cdsc", Gros16(2) + Gros16(1) + Gros16(1)));
    }
    QByteArray idat;
    for (const Element& element : elements)
        if (element.dansIdat)
            idat += element.octets;

    const QByteArray ftyp = Ftyp(r.marque, {QByteArray("mif1"), QByteArray(r.marque, 4)});
    const auto meta = [&](const std::vector<qint64>& positions) {
        QByteArray contenu = BoitePleine("hdlr", 0, Gros32(0) + "pict" + QByteArray(13, '\0')) +
                             BoitePleine("pitm", 0, Gros16(1)) + BoitePleine("iinf", 0, iinf) +
                             Iloc(r, elements, positions) + iref;
        if (!idat.isEmpty())
            contenu += Boite("idat", idat);
        return BoitePleine("meta", 0, contenu);
    };
    // The sizes do not depend on the positions: measure, then place.
    const qint64 debutMdat = ftyp.size() + meta(std::vector<qint64>(elements.size(), 0)).size() + 8;
    // The 8 added to `debutMdat` is the mdat header, so the positions land on payload bytes.
    std::vector<qint64> positions;
    QByteArray mdat;
    qint64 dansIdat = 0;
    for (const Element& element : elements) {
        // The two areas keep separate running totals. This loop and the one filling `idat` must
        // follow the same item order, or the positions would point to other items' bytes.
        if (element.dansIdat) {
            positions.push_back(dansIdat);
            dansIdat += element.octets.size();
        } else {
            positions.push_back(debutMdat + mdat.size());
            mdat += element.octets;
        }
    }
    return ftyp + meta(positions) + Boite("mdat", mdat);
}

QByteArray Cr3(const QByteArray& cmt1, const QByteArray& cmt2, const QByteArray& jpeg) {
    const QByteArray uuidCanon = QByteArray::fromHex("85c0b687820f11e08111f4ce462b6a48");
    const QByteArray uuidApercu = QByteArray::fromHex("eaf42b5e1c984b88b9fbb7dc406e4d16");
    const QByteArray canon = BoiteUuid(uuidCanon, Boite("CNCV", "CanonCR3_001/00.09.00/00.00.00") +
                                                      Boite("CMT1", cmt1) + Boite("CMT2", cmt2));
    QByteArray fichier = Ftyp("crx ", {QByteArray("crx "), QByteArray("isom")}) +
                         Boite("moov", canon + BoitePleine("mvhd", 0, QByteArray(96, '\0')));
    // The preview is a top-level box between moov and mdat. Without a JPEG the whole box is left
    // out, rather than written with a zero length.
    if (!jpeg.isEmpty()) {
        const QByteArray prvw = Gros32(0) + Gros16(1) + Gros16(160) + Gros16(120) + Gros16(1) +
                                Gros32(quint32(jpeg.size())) + jpeg;
        fichier += BoiteUuid(uuidApercu, Gros64(0) + Boite("PRVW", prvw));
    }
    return fichier + Boite("mdat", QByteArray(32, '\x55'));
}

QByteArray JpegXl(const QByteArray& tiff, const QByteArray& xmp) {
    QByteArray fichier = QByteArray("\0\0\0\x0CJXL \x0D\x0A\x87\x0A", 12) +
                         Ftyp("jxl ", {QByteArray("jxl ")}) + Boite("jxll", QByteArray(1, 5));
    // The four zero bytes are the offset to the TIFF header, which follows at once: unlike the
    // HEIF item, there is no "Exif" 00 00 between them.
    fichier += Boite("Exif", Gros32(0) + tiff);
    if (!xmp.isEmpty())
        fichier += Boite("xml ", xmp);
    return fichier + Boite("jxlc", QByteArray("\xFF\x0A\x00\x00", 4));
}

namespace {

QByteArray Donnees(const QByteArray& texte) {
    // The 1 marks the value as UTF-8 text, and the zero is its locale.
    return Boite("data", Gros32(1) + Gros32(0) + texte);
}

// An item of a keyed ilst: its box type is the key's number, from 1.
QByteArray ElementCle(quint32 numero, const QByteArray& texte) {
    const QByteArray donnees = Donnees(texte);
    // The header is written by hand because Boite wants a four-letter type, while here the type is
    // a number: key 2 is 00 00 00 02.
    return Gros32(quint32(8 + donnees.size())) + Gros32(numero) + donnees;
}

// A meta box holding two keys, the second com.apple.quicktime.creationdate, and their values; a
// QuickTime meta box (no version and flags) unless `pleine`.
QByteArray MetaCles(const QByteArray& date, bool pleine) {
    QByteArray cles = Gros32(2);
    for (const QByteArray& cle :
         {QByteArray("com.apple.quicktime.make"), QByteArray("com.apple.quicktime.creationdate")})
        cles += Gros32(quint32(8 + cle.size())) + "mdta" + cle;
    // The order of `cles` fixes the numbers in ilst: the date is item 2 because its key is second.
    // A key inserted before it shifts that number, and the count of 2 must follow.
    const QByteArray contenu = BoitePleine("hdlr", 0, Gros32(0) + "mdta" + QByteArray(13, '\0')) +
                               BoitePleine("keys", 0, cles) +
                               Boite("ilst", ElementCle(1, "Apple") + ElementCle(2, date));
    return pleine ? BoitePleine("meta", 0, contenu) : Boite("meta", contenu);
}

} // namespace

QByteArray Film(const ReglagesFilm& r) {
    QByteArray mvhd;
    // Version 1 widens the two times and the duration to 64 bits, the time scale staying at 32. A
    // duration of 6000 at 600 units a second is 10 seconds. Version 0 keeps only the low 32 bits
    // of the date.
    if (r.versionMvhd == 1)
        mvhd = Gros64(r.secondes1904) + Gros64(r.secondes1904) + Gros32(600) + Gros64(6000);
    else
        mvhd = Gros32(quint32(r.secondes1904)) + Gros32(quint32(r.secondes1904)) + Gros32(600) +
               Gros32(6000);
    mvhd += QByteArray(80, '\0');
    QByteArray moov = BoitePleine("mvhd", r.versionMvhd, mvhd) +
                      Boite("trak", BoitePleine("tkhd", 0, QByteArray(80, '\0')));
    if (!r.creationDateMeta.isEmpty())
        moov += MetaCles(r.creationDateMeta, false);
    QByteArray udta;
    if (!r.creationDateUdtaMeta.isEmpty())
        udta += MetaCles(r.creationDateUdtaMeta, true);
    if (!r.jourUdtaMeta.isEmpty()) {
        // "\xA9" and "day" are separate literals because a hex escape would run on through d and
        // a, both hex digits. The t of "too" ends the escape by itself.
        const QByteArray liste =
            Boite("ilst", Boite("\xA9too", Donnees("Lavf")) + Boite("\xA9"
                                                                    "day",
                                                                    Donnees(r.jourUdtaMeta)));
        udta += BoitePleine(
            "meta", 0, BoitePleine("hdlr", 0, Gros32(0) + "mdir" + QByteArray(13, '\0')) + liste);
    }
    // Here the text follows a 16-bit length and a 16-bit language code directly, without the data
    // box used in ilst.
    if (!r.jourUdta.isEmpty())
        udta += Boite("\xA9"
                      "day",
                      Gros16(quint16(r.jourUdta.size())) + Gros16(0x55C4) + r.jourUdta);
    if (!udta.isEmpty())
        moov += Boite("udta", udta);
    const QByteArray remplissage(qsizetype(r.remplissage), '\x33');
    const QByteArray mdat =
        r.grandMdat ? GrandeBoite("mdat", remplissage) : Boite("mdat", remplissage);
    const QByteArray debut = r.sansFtyp ? Boite("wide", {}) : Ftyp(r.marque, {QByteArray("isom")});
    // With mdat ahead of moov, a reader must step over it by its size, normal or large, to find
    // the dates.
    return debut + mdat + Boite("moov", moov);
}

quint64 Secondes1904(const QDateTime& utc) {
    // 1904-01-02 00:00 UTC gives 86400. An earlier date than 1904 would be negative and wrap to a
    // huge unsigned value.
    return quint64(QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC).secsTo(utc));
}

} // namespace kalvimbra::test
