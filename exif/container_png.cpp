// SPDX-License-Identifier: GPL-3.0-or-later
// PNG: the signature, then chunks: a 4-byte big-endian length, a four-letter type, the data, a
// CRC. The EXIF block is the "eXIf" chunk (a TIFF header, "Exif" 00 00 before it in some files),
// or else the "Raw profile type exif" text that image tools write (tEXt, zTXt or iTXt: "exif", a
// length, then the block in hexadecimal); the XMP packet is the iTXt chunk "XML:com.adobe.xmp".
// Chunks are walked by their headers alone (8 bytes each, at most 20,000 chunks), to IEND; of a
// text chunk only its keyword is read first (32 bytes), its whole data only when the keyword is
// the one looked for; a chunk's data is read up to 1 MiB, and a compressed text gives at most
// 1 MiB.

#include "exif/container_readers.h"

#include "exif/xmp_date.h"

#include <string_view>
#include <zlib.h>

namespace kalvimbra::exif {

namespace {

constexpr QByteArrayView kSignature("\x89PNG\r\n\x1A\n");
constexpr int kMorceauxMax = 20000;
constexpr qint64 kCle = 32; // enough for the keywords looked for and their zero
constexpr qint64 kDonneesMax = qint64(1) << 20;
constexpr std::string_view kProfilExif("Raw profile type exif");
constexpr std::string_view kProfilApp1("Raw profile type APP1");
constexpr std::string_view kXmp("XML:com.adobe.xmp");

// zlib data inflated, at most `plafond` bytes; nothing on a fault.
std::optional<QByteArray> Decompresse(QByteArrayView compresse, qint64 plafond) {
    z_stream flux{};
    if (inflateInit(&flux) != Z_OK)
        return std::nullopt;
    QByteArray sortie(qsizetype(std::min<qint64>(plafond, 64 * 1024)), Qt::Uninitialized);
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compresse.data()));
    flux.avail_in = uInt(compresse.size());
    int code = Z_OK;
    while (code == Z_OK) {
        if (flux.total_out == uLong(sortie.size())) {
            if (sortie.size() >= plafond)
                break; // cut at the bound
            sortie.resize(qsizetype(std::min<qint64>(plafond, 2 * qint64(sortie.size()))));
        }
        flux.next_out = reinterpret_cast<Bytef*>(sortie.data() + flux.total_out);
        flux.avail_out = uInt(sortie.size() - qsizetype(flux.total_out));
        code = inflate(&flux, Z_NO_FLUSH);
    }
    const uLong taille = flux.total_out;
    inflateEnd(&flux);
    if (code != Z_STREAM_END && code != Z_OK)
        return std::nullopt;
    sortie.truncate(qsizetype(taille));
    return sortie;
}

// The text of a tEXt, zTXt or iTXt chunk whose keyword is `cle`; nothing otherwise.
std::optional<QByteArray> TexteDuMorceau(QByteArrayView type, QByteArrayView donnees,
                                         std::string_view cle) {
    const std::string_view octets(donnees.data(), std::size_t(donnees.size()));
    if (octets.size() <= cle.size() || octets.substr(0, cle.size()) != cle ||
        octets[cle.size()] != '\0')
        return std::nullopt;
    QByteArrayView reste = donnees.sliced(qsizetype(cle.size()) + 1);
    if (type == "tEXt")
        return reste.toByteArray();
    if (type == "zTXt")
        return reste.isEmpty() ? std::nullopt : Decompresse(reste.sliced(1), kDonneesMax);
    // iTXt: compressed or not, the method, a language and a translated keyword, each ended by 0.
    if (reste.size() < 2)
        return std::nullopt;
    const bool compresse = reste[0] != 0;
    reste = reste.sliced(2);
    for (int champ = 0; champ < 2; ++champ) {
        const qsizetype zero = reste.indexOf('\0');
        if (zero < 0)
            return std::nullopt;
        reste = reste.sliced(zero + 1);
    }
    return compresse ? Decompresse(reste, kDonneesMax) : std::optional(reste.toByteArray());
}

int ValeurHexa(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "\nexif\n", blanks, the length in decimal, "\n", then the bytes in hexadecimal over many lines.
QByteArray ProfilBrut(QByteArrayView texte) {
    qsizetype p = 0;
    for (int ligne = 0; ligne < 3 && p < texte.size(); ++p)
        if (texte[p] == '\n')
            ++ligne;
    QByteArray octets;
    int demi = -1;
    for (; p < texte.size(); ++p) {
        const int valeur = ValeurHexa(texte[p]);
        if (valeur < 0)
            continue; // line ends, blanks
        if (demi < 0) {
            demi = valeur;
        } else {
            octets += char(demi << 4 | valeur);
            demi = -1;
        }
    }
    return octets;
}

struct Trouvailles {
    std::optional<QByteArray> exif; // the eXIf chunk, or the raw profile's bytes
    std::optional<QByteArray> xmp;
};

// The chunks walked to IEND; with `xmp`, the XMP packet is looked for instead of the EXIF block.
Trouvailles Parcourt(QByteArrayView debut, SourceOctets& source, bool xmp) {
    Trouvailles trouve;
    qint64 position = kSignature.size();
    for (int compte = 0; compte < kMorceauxMax; ++compte) {
        const QByteArray entete = BlocDuFichier(debut, source, position, 8, 8);
        if (entete.size() < 8)
            break;
        const qint64 longueur = Lit32Be(entete, 0);
        const QByteArrayView type = QByteArrayView(entete).sliced(4);
        if (type == "IEND")
            break;
        const bool exif =
            !xmp && (type == "eXIf" || type == "tEXt" || type == "zTXt" || type == "iTXt");
        // A text chunk's keyword, read alone first.
        const auto cleVoulue = [&] {
            const QByteArray tete = BlocDuFichier(debut, source, position + 8, longueur, kCle);
            const QByteArray cle = tete.left(std::max<qsizetype>(0, tete.indexOf('\0')));
            return xmp ? cle == kXmp.data()
                       : !trouve.exif && (cle == kProfilExif.data() || cle == kProfilApp1.data());
        };
        if ((exif || (xmp && type == "iTXt")) && (type == "eXIf" || cleVoulue())) {
            const QByteArray donnees =
                BlocDuFichier(debut, source, position + 8, longueur, kDonneesMax);
            if (exif && type == "eXIf")
                return {donnees, {}};
            if (xmp) {
                if (std::optional<QByteArray> paquet = TexteDuMorceau(type, donnees, kXmp))
                    return {{}, std::move(paquet)};
            } else if (!trouve.exif) {
                std::optional<QByteArray> profil = TexteDuMorceau(type, donnees, kProfilExif);
                if (!profil)
                    profil = TexteDuMorceau(type, donnees, kProfilApp1);
                if (profil)
                    trouve.exif = ProfilBrut(*profil); // an eXIf chunk further on wins
            }
        }
        position += 12 + longueur;
    }
    return trouve;
}

} // namespace

bool EstPng(QByteArrayView debut) {
    return debut.startsWith(kSignature);
}

BlocTiff BlocTiffPng(QByteArrayView debut, SourceOctets& source) {
    Trouvailles trouve = Parcourt(debut, source, false);
    return trouve.exif ? BlocEnMemoire(std::move(*trouve.exif)) : BlocTiff{};
}

std::optional<DateHorsExif> DateHorsExifPng(QByteArrayView debut, SourceOctets& source) {
    const Trouvailles trouve = Parcourt(debut, source, true);
    if (!trouve.xmp)
        return std::nullopt;
    if (std::optional<QString> date = DateDuPaquetXmp(*trouve.xmp))
        return DateHorsExif{*date, SourceDateCliche::Xmp};
    return std::nullopt;
}

} // namespace kalvimbra::exif
