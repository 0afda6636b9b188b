// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/container_builder.h"

#include "common/bmff_builder.h"

#include <QtEndian>
#include <array>

namespace kalvimbra::test {

namespace {

// Puts the same Exif or XMP data into the byte layout of many picture containers. The byte order,
// checksum and compression helpers serve the chunk and block formats, while HEIF and JPEG XL go
// through the box builder. EnveloppesConteneurs pairs names with functions that turn a
// ConstructeurExif into a file, and GrainesConteneurs runs one builder per byte order through that
// table, then adds files dated by XMP or IPTC. Results are returned by value, and the only state
// kept between calls is the constant CRC table.
QByteArray Be32(quint32 valeur) {
    QByteArray octets(4, '\0');
    qToBigEndian(valeur, octets.data());
    return octets;
}

QByteArray Le32(quint32 valeur) {
    QByteArray octets(4, '\0');
    qToLittleEndian(valeur, octets.data());
    return octets;
}

// The CRC-32 that PNG uses, taken bytewise from the low end. The table is computed once, on the
// first call. The register starts at all ones and is inverted at the end, so empty input gives 0.
quint32 Crc32(const QByteArray& octets) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char octet : octets)
        c = table[(c ^ quint8(octet)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// zlib data, as PNG keeps it (qCompress puts its 4-byte length first).
QByteArray Zlib(const QByteArray& octets) {
    return qCompress(octets).mid(4);
}

} // namespace

QByteArray FichierTiff(const ConstructeurExif& exif, const QByteArray& magique) {
    QByteArray tiff = exif.tiff();
    // The bytes are overwritten in place with the same count, so the offsets inside the TIFF stay
    // valid.
    if (!magique.isEmpty())
        tiff.replace(0, magique.size(), magique);
    return tiff;
}

QByteArray MorceauPng(const QByteArray& type, const QByteArray& donnees) {
    // The CRC covers the type and the data but not the length. An empty chunk such as IEND still
    // has a CRC, over its four letters.
    return Be32(quint32(donnees.size())) + type + donnees + Be32(Crc32(type + donnees));
}

QByteArray Png(const std::vector<QByteArray>& morceaux, bool apresImage) {
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // One pixel by one, 8 bits a channel, RGB: a row is one filter byte and three colour bytes,
    // the four bytes compressed into IDAT below.
    png += MorceauPng("IHDR", Be32(1) + Be32(1) + QByteArray("\x08\x02\x00\x00\x00", 5));
    QByteArray suite;
    for (const QByteArray& morceau : morceaux)
        suite += morceau;
    const QByteArray image = MorceauPng("IDAT", Zlib(QByteArray("\x00\xFF\x00\x00", 4)));
    png += apresImage ? image + suite : suite + image;
    return png + MorceauPng("IEND", {});
}

QByteArray ProfilBrutExif(const QByteArray& octets, bool compresse) {
    // The length counts the raw bytes, not the hex digits, and is right-aligned in 8 columns: 300
    // is written after five spaces.
    QByteArray texte = "\nexif\n" + QByteArray::number(octets.size()).rightJustified(8, ' ') + '\n';
    const QByteArray hexa = octets.toHex();
    // A line holds 72 digits, or 36 bytes, and the last may be shorter: 100 bytes make 200 digits,
    // in lines of 72, 72 and 56.
    for (qsizetype p = 0; p < hexa.size(); p += 72)
        texte += hexa.mid(p, 72) + '\n';
    // The 22 bytes include the zero that ends the keyword. zTXt needs one more zero, its
    // compression method, before the data; tEXt has no such field.
    const QByteArray cle("Raw profile type exif\0", 22);
    return compresse ? MorceauPng("zTXt", cle + '\0' + Zlib(texte))
                     : MorceauPng("tEXt", cle + texte);
}

QByteArray MorceauXmpPng(const QByteArray& paquet, bool compresse) {
    QByteArray donnees("XML:com.adobe.xmp\0", 18);
    // The first byte is the compression flag, the second the method, which is 0 in both cases.
    donnees += compresse ? QByteArray("\x01\x00", 2) : QByteArray("\x00\x00", 2);
    donnees += QByteArray("\0\0", 2); // no language, no translated keyword
    donnees += compresse ? Zlib(paquet) : paquet;
    return MorceauPng("iTXt", donnees);
}

QByteArray WebP(const std::vector<std::pair<QByteArray, QByteArray>>& morceaux) {
    const auto morceau = [](const QByteArray& nom, const QByteArray& donnees) {
        QByteArray octets = nom + Le32(quint32(donnees.size())) + donnees;
        // RIFF chunks start at even offsets, so odd data gets a padding byte that its size field
        // does not count: the 9 bytes of VP8L are recorded as 9 but take up 10.
        if (donnees.size() % 2)
            octets += '\0';
        return octets;
    };
    QByteArray corps = "WEBP" + morceau("VP8X", QByteArray("\x08\0\0\0\0\0\0\0\0\0", 10)) +
                       morceau("VP8L", QByteArray("\x2F\0\0\0\0\x07\x10\x11\x3F", 9));
    for (const auto& [nom, donnees] : morceaux)
        corps += morceau(nom, donnees);
    // The RIFF size counts from "WEBP" on, leaving out the 8 bytes before it.
    return "RIFF" + Le32(quint32(corps.size())) + corps;
}

QByteArray Raf(const QByteArray& jpeg, qsizetype avant) {
    QByteArray raf("FUJIFILMCCD-RAW 0201FF383501S5Pro", 33);
    // The JPEG's offset and length must stand at byte 84, so the header is padded up to there.
    // They end at 92, which makes 92 the smallest usable `avant`; the default of 160 adds 68
    // zeros.
    raf += QByteArray(84 - raf.size(), '\0');
    raf += Be32(quint32(avant)) + Be32(quint32(jpeg.size()));
    raf += QByteArray(avant - raf.size(), '\0');
    // The trailing bytes keep the end of the preview apart from the end of the file, so its
    // recorded length matters.
    return raf + jpeg + QByteArray(500, 'r');
}

QByteArray Mrw(const QByteArray& tiff) {
    const QByteArray prd = QByteArray("\0PRD", 4) + Be32(24) + QByteArray(24, 'p');
    const QByteArray ttw = QByteArray("\0TTW", 4) + Be32(quint32(tiff.size())) + tiff;
    const QByteArray blocs = prd + ttw;
    // The total counts both blocks with their 8-byte headers: PRD takes 32 bytes, so a TIFF of 100
    // bytes gives 32 + 108 = 140.
    return QByteArray("\0MRM", 4) + Be32(quint32(blocs.size())) + blocs + QByteArray(300, 'm');
}

QByteArray PaquetXmp(const std::vector<std::pair<QByteArray, QByteArray>>& proprietes,
                     bool elements) {
    QByteArray paquet = "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                        " <rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                        "  <rdf:Description rdf:about=''\n"
                        "    xmlns:xmp='http://ns.adobe.com/xap/1.0/'\n"
                        "    xmlns:exif='http://ns.adobe.com/exif/1.0/'\n"
                        "    xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'";
    // As attributes, the properties sit inside a self-closing rdf:Description; as elements, the
    // tag is opened and closed around them. Nothing is escaped in either form, so names need a
    // prefix declared above and values must already be valid XML.
    if (!elements) {
        for (const auto& [nom, valeur] : proprietes)
            paquet += "\n    " + nom + "=\"" + valeur + '"';
        paquet += "/>\n";
    } else {
        paquet += ">\n";
        for (const auto& [nom, valeur] : proprietes)
            paquet += "   <" + nom + ">" + valeur + "</" + nom + ">\n";
        paquet += "  </rdf:Description>\n";
    }
    return paquet + " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

QByteArray SegmentXmp(const QByteArray& paquet) {
    // The length of 29 keeps the zero that separates the namespace from the packet.
    return SegmentJpeg(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + paquet);
}

QByteArray SegmentIptc(const QByteArray& date, const QByteArray& heure) {
    const auto dataset = [](quint8 numero, const QByteArray& valeur) {
        // A dataset is a marker, record number 2, its own number, a two-byte big-endian length and
        // the value, so it costs 5 bytes beyond its value.
        QByteArray octets("\x1C\x02", 2);
        octets += char(numero);
        octets += char(valeur.size() >> 8);
        octets += char(valeur.size() & 0xFF);
        return octets + valeur;
    };
    QByteArray iptc = dataset(0, QByteArray("\x00\x04", 2)) + dataset(55, date);
    if (!heure.isEmpty())
        iptc += dataset(60, heure);
    QByteArray ressource = QByteArray("8BIM\x04\x04\0\0", 8) + Be32(quint32(iptc.size())) + iptc;
    // The resource is padded to an even length, which its size field does not count. A date of 8
    // characters and a time of 11 give 7 + 13 + 16 = 36 bytes, so no padding.
    if (iptc.size() % 2)
        ressource += '\0';
    return SegmentJpeg(0xED, QByteArray("Photoshop 3.0\0", 14) + ressource);
}

std::vector<EnveloppeConteneur> EnveloppesConteneurs() {
    // The byte order is read from the built TIFF itself, so the signature chosen for ORF or RW2
    // agrees with the data behind it.
    const auto intel = [](const ConstructeurExif& exif) { return exif.tiff().startsWith("II"); };
    return {
        {"Jpeg", [](const ConstructeurExif& exif) { return JpegAvecSegment(exif.segment()); }},
        {"BlocSeul", [](const ConstructeurExif& exif) { return exif.bloc(); }},
        {"Tiff", [](const ConstructeurExif& exif) { return FichierTiff(exif); }},
        {"Orf",
         [intel](const ConstructeurExif& exif) {
             return FichierTiff(exif, intel(exif) ? "IIRO" : "MMOR");
         }},
        {"Heic",
         [](const ConstructeurExif& exif) {
             ReglagesHeif heif;
             heif.tiff = exif.tiff();
             return Heif(heif);
         }},
        {"AvifIdat",
         [](const ConstructeurExif& exif) {
             ReglagesHeif heif;
             heif.tiff = exif.tiff();
             heif.marque = "avif";
             heif.dansIdat = true;
             return Heif(heif);
         }},
        {"JpegXl", [](const ConstructeurExif& exif) { return JpegXl(exif.tiff()); }},
        {"Rw2",
         [intel](const ConstructeurExif& exif) {
             // The RW2 signature is used for little-endian data only; the other order stays a
             // plain TIFF.
             return intel(exif) ? FichierTiff(exif, QByteArray("IIU\0", 4)) : FichierTiff(exif);
         }},
        {"PngExif",
         [](const ConstructeurExif& exif) { return Png({MorceauPng("eXIf", exif.tiff())}); }},
        {"PngExifApresImage",
         [](const ConstructeurExif& exif) { return Png({MorceauPng("eXIf", exif.bloc())}, true); }},
        {"PngProfilBrut",
         [](const ConstructeurExif& exif) { return Png({ProfilBrutExif(exif.bloc(), false)}); }},
        {"PngProfilBrutCompresse",
         [](const ConstructeurExif& exif) {
             return Png({ProfilBrutExif(exif.bloc(), true)}, true);
         }},
        {"WebP",
         [](const ConstructeurExif& exif) {
             return WebP({{"EXIF", exif.tiff()}});
         }},
        {"WebPAvecExif00",
         [](const ConstructeurExif& exif) {
             // The odd length of 301 puts a padding byte before EXIF, so a reader that ignores
             // padding misses that chunk.
             return WebP({{"ICCP", QByteArray(301, 'c')}, {"EXIF", exif.bloc()}});
         }},
        {"Raf", [](const ConstructeurExif& exif) { return Raf(JpegAvecSegment(exif.segment())); }},
        {"Mrw", [](const ConstructeurExif& exif) { return Mrw(exif.tiff()); }},
    };
}

std::vector<Graine> GrainesConteneurs() {
    std::vector<Graine> graines;
    for (Ordre ordre : {Ordre::Intel, Ordre::Motorola}) {
        ConstructeurExif exif(ordre);
        exif.ascii(Ifd::Zero, 0x010F, "Kalvi")
            .court(Ifd::Zero, 0x0112, 6)
            .rationnel(Ifd::Zero, 0x011A, 72, 1)
            .rationnel(Ifd::Exif, 0x829A, 1, 250)
            .ascii(Ifd::Exif, 0x9003, "2003:11:29 07:55:00")
            .ascii(Ifd::Exif, 0x9004, "2003:11:29 08:00:00");
        // The suffix keeps the names distinct, since the same table is run once for each byte
        // order.
        const QString suffixe =
            ordre == Ordre::Intel ? QStringLiteral("_ii") : QStringLiteral("_mm");
        for (const EnveloppeConteneur& enveloppe : EnveloppesConteneurs())
            graines.push_back(
                {QString::fromLatin1(enveloppe.nom) + suffixe, enveloppe.enveloppe(exif), 0});
    }
    const QByteArray paquet = PaquetXmp(
        {{"xmp:CreateDate", "2021-04-11T15:47:53+02:00"}, {"photoshop:DateCreated", "2021-04-11"}});
    // This block has a maker but no date, so a date read from the files using it can only come
    // from XMP or IPTC.
    ConstructeurExif sansDate(Ordre::Intel);
    sansDate.ascii(Ifd::Zero, 0x010F, "Kalvi");
    ConstructeurExif tiffXmp(Ordre::Motorola);
    // Tag 700 is where TIFF keeps an XMP packet, stored as bytes with the packet's size as count.
    tiffXmp.ascii(Ifd::Zero, 0x010F, "Scanner")
        .entree(Ifd::Zero, 700, type::Byte, quint32(paquet.size()), paquet);
    // XMP says 2021-04-11 and IPTC 2014-03-02, so the date obtained shows which of the two was
    // used.
    graines.push_back({"jpeg_xmp_iptc",
                       JpegAvecSegments({sansDate.segment(), SegmentXmp(paquet),
                                         SegmentIptc("20140302", "010203+0500")}),
                       0});
    graines.push_back(
        {"png_xmp", Png({MorceauPng("eXIf", sansDate.tiff()), MorceauXmpPng(paquet, true)}), 0});
    graines.push_back({"webp_xmp", WebP({{"EXIF", sansDate.tiff()}, {"XMP ", paquet}}), 0});
    graines.push_back({"tiff_xmp", FichierTiff(tiffXmp), 0});
    return graines;
}

} // namespace kalvimbra::test
