// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/bmff_metadata.h"

#include "exif/heif_items.h"

#include <algorithm>
#include <initializer_list>

namespace kalvimbra::bmff {

namespace {

// Tells the family of a box-based file from its first bytes, then collects the metadata where that
// family keeps it. LitMetadonneesBmff classifies at most 64 bytes with FamilleDuDebut and passes a
// single reader to the family's function, so all the lookups for a file share its limits. A lookup
// that fails leaves its field empty without stopping the others. ApercuJpegBmff stands apart: it
// checks no family and makes its own readers.
bool EstDans(quint32 marque, std::initializer_list<quint32> marques) {
    return std::find(marques.begin(), marques.end(), marque) != marques.end();
}

// The family a brand stands for; Aucune for a brand this reader does not know.
FamilleBmff FamilleDeMarque(quint32 marque) {
    if (marque == Code("crx "))
        return FamilleBmff::Cr3;
    if (marque == Code("jxl "))
        return FamilleBmff::JpegXl;
    if (EstDans(marque, {Code("heic"), Code("heix"), Code("heim"), Code("heis"), Code("hevc"),
                         Code("hevx"), Code("hevm"), Code("hevs"), Code("mif1"), Code("mif2"),
                         Code("msf1"), Code("avif"), Code("avis"), Code("avio"), Code("miaf")}))
        return FamilleBmff::Heif;
    const quint32 debut3 = marque & 0xFFFFFF00;
    if (EstDans(marque, {Code("isom"), Code("iso2"), Code("iso3"), Code("iso4"), Code("iso5"),
                         Code("iso6"), Code("mp41"), Code("mp42"), Code("mp71"), Code("qt  "),
                         Code("M4V "), Code("M4VH"), Code("M4VP"), Code("avc1"), Code("MSNV"),
                         Code("XAVC"), Code("f4v "), Code("mmp4"), Code("dash")}) ||
        EstDans(debut3, {Code("3gp "), Code("3g2 "), Code("3ge "), Code("3gg ")}))
        return FamilleBmff::Video;
    return FamilleBmff::Aucune;
}

constexpr char SignatureJpegXl[] = "\x00\x00\x00\x0C"
                                   "JXL \x0D\x0A\x87\x0A";

constexpr Uuid UuidCanon{0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                         0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
constexpr Uuid UuidApercuCanon{0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                               0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
constexpr Uuid UuidXmp{0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8,
                       0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};

// The "uuid" box of `uuid` among the boxes of [debut, fin).
std::optional<Boite> ChercheUuid(LecteurBoites& lecteur, qint64 debut, qint64 fin,
                                 const Uuid& uuid) {
    // LecteurBoites::cherche would stop at the first "uuid" box whatever its user type, so this
    // walk compares the 16 bytes as well and goes on past the others.
    qint64 position = debut;
    while (position < fin) {
        const std::optional<Boite> boite = lecteur.boiteA(position, fin);
        if (!boite)
            return std::nullopt;
        if (boite->type == Code("uuid") && boite->uuid == uuid)
            return boite;
        position = boite->fin;
    }
    return std::nullopt;
}

// A missing box and a failed read both come out as an empty array. A payload longer than
// TailleElementMax is cut to its first 256 KiB, not refused.
QByteArray ContenuDe(LecteurBoites& lecteur, const std::optional<Boite>& boite) {
    if (!boite)
        return {};
    return lecteur.litContenu(*boite, TailleElementMax).value_or(QByteArray());
}

void LitCr3(LecteurBoites& lecteur, MetadonneesBmff& lues, bool xmpAussi) {
    if (const std::optional<Boite> moov = lecteur.cherche(0, lecteur.taille(), Code("moov"))) {
        if (const auto canon = ChercheUuid(lecteur, moov->contenu, moov->fin, UuidCanon)) {
            // The two lookups are independent: without CMT1, CMT2 is still read, and the caller
            // may receive either one alone.
            lues.tiff = ContenuDe(lecteur, lecteur.chercheDans(*canon, Code("CMT1")));
            lues.tiffExif = ContenuDe(lecteur, lecteur.chercheDans(*canon, Code("CMT2")));
        }
    }
    // The XMP box is looked for at the top level, not inside moov, so it can be found even when
    // moov is missing.
    if (xmpAussi)
        lues.xmp = ContenuDe(lecteur, ChercheUuid(lecteur, 0, lecteur.taille(), UuidXmp));
}

void LitJpegXl(LecteurBoites& lecteur, MetadonneesBmff& lues, bool xmpAussi) {
    const qint64 fin = lecteur.taille();
    lues.tiff = TiffDeBlocExif(ContenuDe(lecteur, lecteur.cherche(0, fin, Code("Exif"))));
    // The search starts again from 0 because the two boxes may come in either order.
    if (xmpAussi)
        lues.xmp = ContenuDe(lecteur, lecteur.cherche(0, fin, Code("xml ")));
}

void LitVideo(LecteurBoites& lecteur, MetadonneesBmff& lues) {
    if (const std::optional<Boite> moov = lecteur.cherche(0, lecteur.taille(), Code("moov")))
        lues.dateFilm = LitDateFilm(lecteur, *moov);
}

} // namespace

FamilleBmff FamilleDuDebut(QByteArrayView debut) {
    // This must come before the box tests, which would answer Aucune for the signature's type. The
    // length is given explicitly, less the literal's final zero: the signature starts with zero
    // bytes, so a length counted up to the first zero would be 0 and every file would match.
    if (debut.startsWith(QByteArrayView(SignatureJpegXl, sizeof SignatureJpegXl - 1)))
        return FamilleBmff::JpegXl;
    const std::optional<quint32> taille = Lit32(debut, 0);
    const std::optional<quint32> type = Lit32(debut, 4);
    if (!taille || !type)
        return FamilleBmff::Aucune;
    if (*type != Code("ftyp")) {
        const bool boiteFilm = EstDans(*type, {Code("moov"), Code("mdat"), Code("wide"),
                                               Code("free"), Code("skip"), Code("pnot")});
        // Sizes 2 to 7 cannot be real, since a header takes 8 bytes; 0 and 1 are the special
        // values for "to the end" and "large size".
        return boiteFilm && (*taille >= 8 || *taille <= 1) ? FamilleBmff::Video
                                                           : FamilleBmff::Aucune;
    }
    // 16 bytes are the header (8), the major brand (4) and the 4 bytes after it. Sizes 0 and 1 are
    // refused here, unlike for a movie's first box.
    if (*taille < 16)
        return FamilleBmff::Aucune;
    // With fewer than 12 bytes at hand the brand reads as 0, which matches no family.
    const FamilleBmff majeure = FamilleDeMarque(Lit32(debut, 8).value_or(0));
    if (majeure != FamilleBmff::Aucune)
        return majeure;
    const qsizetype fin = std::min<qsizetype>(debut.size(), *taille);
    // The compatible brands start at 16; a box of size 28 has them at 16, 20 and 24. The first
    // known one decides, so their order in the file matters. From 64 bytes at most (64 - 16) / 4 =
    // 12 are seen, even if the box is longer.
    for (qsizetype position = 16; position + 4 <= fin; position += 4) {
        const FamilleBmff compatible = FamilleDeMarque(*Lit32(debut, position));
        if (compatible != FamilleBmff::Aucune)
            return compatible;
    }
    // A brand nobody listed: a movie is what such files most often are, and one without "moov"
    // simply has no date.
    return FamilleBmff::Video;
}

MetadonneesBmff LitMetadonneesBmff(SourceOctets& source, QByteArray debut, bool xmpAussi) {
    MetadonneesBmff lues;
    LecteurBoites lecteur(source, std::move(debut));
    // When debut already holds these bytes, nothing is read from the source. An empty file gives
    // an empty array here, not a failure, and ends up as Aucune.
    const std::optional<QByteArray> tete = lecteur.lit(0, std::min<qint64>(lecteur.taille(), 64));
    if (!tete)
        return lues;
    lues.famille = FamilleDuDebut(*tete);
    switch (lues.famille) {
    case FamilleBmff::Heif: {
        ElementsHeif elements = LitElementsHeif(lecteur, xmpAussi);
        lues.tiff = std::move(elements.tiff);
        lues.xmp = std::move(elements.xmp);
        break;
    }
    case FamilleBmff::Cr3:
        LitCr3(lecteur, lues, xmpAussi);
        break;
    case FamilleBmff::JpegXl:
        LitJpegXl(lecteur, lues, xmpAussi);
        break;
    case FamilleBmff::Video:
        LitVideo(lecteur, lues);
        break;
    case FamilleBmff::Aucune:
        break;
    }
    // Taken after the switch, so that it includes what the family's function read.
    lues.octetsLus = lecteur.octetsLus();
    return lues;
}

QByteArray ApercuJpegBmff(SourceOctets& source) {
    LecteurBoites lecteur(source);
    const std::optional<Boite> uuid = ChercheUuid(lecteur, 0, lecteur.taille(), UuidApercuCanon);
    if (!uuid)
        return {};
    // After 8 bytes: PRVW: 4 bytes, 2, width (2), height (2), 2, the JPEG's size (4), the JPEG.
    const std::optional<Boite> prvw = lecteur.chercheDans(*uuid, Code("PRVW"), 8);
    if (!prvw)
        return {};
    // The fields listed above add up to 4 + 2 + 2 + 2 + 2 + 4 = 16 bytes, which puts the JPEG's
    // size at offset 12 and its data at 16.
    const std::optional<QByteArray> entete = lecteur.lit(prvw->contenu, 16);
    if (!entete)
        return {};
    // The size field is not taken at its word: if it says 300,000 in a payload of 200,016 bytes,
    // 200,000 are read. A payload under 16 bytes makes the result negative, which lit refuses.
    const qint64 taille =
        std::min<qint64>({*Lit32(*entete, 12), prvw->tailleContenu() - 16, OctetsLusMax});
    LecteurBoites lecteurApercu(source); // its own bound: the picture is large
    // A picture of exactly OctetsLusMax bytes still passes with a fresh reader; the first one has
    // already spent part of its allowance on the headers.
    std::optional<QByteArray> jpeg = lecteurApercu.lit(prvw->contenu + 16, taille);
    // A size of 0 gives an empty array, which fails this test on the JPEG's two opening bytes.
    if (!jpeg || !jpeg->startsWith("\xFF\xD8"))
        return {};
    return *jpeg;
}

} // namespace kalvimbra::bmff
