// SPDX-License-Identifier: GPL-3.0-or-later
// The reading side of clsEXIF: the block, its two IFDs, and the decoding of each entry.

#include "exif/exif_reader.h"

#include "exif/exif_tags.h"
#include "exif/file_ranges.h"
#include "exif/number_patterns.h"
#include "support/code_tables.h"
#include "support/ini_file.h"
#include "support/locale.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace kalvimbra {

namespace {

// Turns a TIFF structure into the list of decoded entries. ReadWindow finds the header after
// "Exif" in a block of bytes; ReadTiff takes the header's place, sets the byte order, then runs
// ReadIFD on IFD0 and on the sub-IFD whose offset IFD0's ExifOffset entry gives. For each entry
// ReadIFD checks the type, count and offset, fetches the bytes, decodes them by type and applies
// the display rules. A Lecture carries the state of one reading through these steps, while the
// byte order stays in the object and must be set before any number is read.
constexpr qint64 Max32 = std::numeric_limits<qint32>::max();
// The entry table is indexed by a 16-bit signed number from 1, slot 0 never used: a reading whose
// IFDs together announce more entries is a fault of the structure (status 2), whatever the
// window holds. It also bounds the work of a reading (at most 32,767 entries decoded).
constexpr qint64 EntreesMax = 32767;

using namespace TypesTiff;

bool estUnDe(qint32 tag, std::initializer_list<qint32> tags) {
    for (qint32 t : tags)
        if (t == tag)
            return true;
    return false;
}

// The bytes of [position, position + n) that lie inside the window, possibly none.
QByteArrayView partieDans(QByteArrayView fenetre, qint64 position, qint64 n) {
    // The end is never computed as a sum; `n` is cut to what remains instead. In a window of 100
    // bytes, position 96 with n = 8 gives 4 bytes.
    if (position < 0 || position >= fenetre.size() || n <= 0)
        return {};
    return fenetre.sliced(position, std::min<qint64>(n, fenetre.size() - position));
}

} // namespace

// What one reading shares between its steps. The decimal point and exif.ini are fetched on first
// use, once per reading, unless the reader was given its display rules.
struct clsEXIF::Lecture {
    QByteArrayView fenetre;                // the bytes read, when they hold the whole structure
    exif::PlagesFichier* plages = nullptr; // otherwise the file, read by position
    // The place of the TIFF header in the window or file; the structure's offsets count from it.
    qint64 H = 0;
    QString iniPath;
    const IniFile* reglesAffichage = nullptr; // the reader's own, when it was given them
    std::span<const qint32> seulTags;         // decode only what MetaInfo of these tags needs
    quint64 seulTagsDecodes = 0; // bit i: the first entry of seulTags[i] has been decoded
    qint64 nombreEntrees = 0;    // entries met, decoded or not
    bool finAtteinte = false;    // a byte needed by what was decoded lies past the window's end

    // Every entry is decoded in a full reading; otherwise only the entries of the sought
    // ExifOffset tag (their text gives the sub-IFD) and the first entry of each asked tag.
    bool aDecoder(qint32 tag, std::optional<qint32> tagCherche) {
        if (seulTags.empty())
            return true;
        bool premiere = false;
        // The mask has 64 bits, and a shift by 64 or more would be undefined.
        for (std::size_t i = 0; i < seulTags.size() && i < 64; ++i) {
            const quint64 bit = quint64(1) << i;
            // No break after a match: a tag asked for twice has both its bits set by its first
            // entry, so a later entry of that tag is not taken for a first one.
            if (seulTags[i] == tag && !(seulTagsDecodes & bit)) {
                seulTagsDecodes |= bit;
                premiere = true;
            }
        }
        // The sought tag is decoded at each occurrence, even when nobody asked for it, since
        // without its text the sub-IFD could not be found.
        return premiere || (tagCherche && tag == *tagCherche);
    }

    // The bytes of [position, position + n) that were read, possibly fewer or none.
    QByteArrayView plage(qint64 position, qint64 n) const {
        return plages ? plages->plage(position, n) : partieDans(fenetre, position, n);
    }

    const QString& pointDecimal() {
        if (!m_pointDecimal)
            m_pointDecimal = LocaleUtilisateur().decimalPoint();
        return *m_pointDecimal;
    }
    const IniFile& ini() {
        // Rules given to the reader take precedence, and the file at `iniPath` is then not loaded
        // at all.
        if (reglesAffichage)
            return *reglesAffichage;
        if (!m_ini)
            m_ini = IniFile::FromFile(CheminNatif::depuisTexte(iniPath));
        return *m_ini;
    }

    std::optional<QString> m_pointDecimal;
    std::optional<IniFile> m_ini;
};

StatutLecture clsEXIF::ReadWindow(QByteArrayView fenetre, std::span<const qint32> seulTags,
                                  bool& finAtteinte) {
    finAtteinte = false;
    if (fenetre.isEmpty())
        return StatutLecture::Echec; // "File not found."
    const std::string_view octets(fenetre.data(), std::size_t(fenetre.size()));
    // The explicit length makes the zero byte part of the search, so "Exif" inside ordinary text
    // does not match unless a zero follows.
    const std::size_t p = octets.find(std::string_view("Exif\0", 5));
    if (p == std::string_view::npos)
        return StatutLecture::SansExif;
    // The header starts 6 bytes after the match: "Exif" and two bytes, of which the second is not
    // checked. Found at byte 6, as in a JPEG whose first segment is APP1, it puts the header at
    // 12.
    return ReadTiff(fenetre, nullptr, qint64(p) + 6, seulTags, finAtteinte);
}

// `plages` is null when `fenetre` is to serve all reads; otherwise bytes are fetched by position
// through it. The entries decoded before a failure stay in m_entries even though Echec is
// returned.
StatutLecture clsEXIF::ReadTiff(QByteArrayView fenetre, exif::PlagesFichier* plages, qint64 H,
                                std::span<const qint32> seulTags, bool& finAtteinte) {
    finAtteinte = false;
    Lecture lecture;
    lecture.fenetre = fenetre;
    lecture.plages = plages;
    lecture.H = H;
    lecture.iniPath = m_iniPath;
    lecture.reglesAffichage = m_reglesAffichage.get();
    lecture.seulTags = seulTags;
    const QByteArrayView ordre = lecture.plage(H, 2);
    // Must come before the first ReadUnsigned, which depends on it. Anything but "II", a missing
    // mark included, is read as big-endian.
    m_intelByteAlignment = ordre.size() == 2 && ordre[0] == 'I' && ordre[1] == 'I';
    m_entries.clear();

    const std::optional<quint64> offsetIfd0 = ReadUnsigned(lecture.plage(H + 4, 4), 0, 4);
    if (!offsetIfd0) {
        finAtteinte = true; // the header is cut by the window's end
        return StatutLecture::Echec;
    }
    // Offsets are handled as signed 32-bit numbers from here on, so a larger one is refused.
    if (*offsetIfd0 > quint64(Max32))
        return StatutLecture::Echec;
    qint32 offsetSousIfd = 0;
    // The first pass looks for ExifOffset; 0 means that IFD0 has none, and the reading succeeds
    // without a sub-IFD. The second pass seeks no tag, so it leads to no further IFD.
    const bool lu = ReadIFD(lecture, qint64(*offsetIfd0), TagExifOffset, offsetSousIfd);
    qint32 inutilise = 0;
    const bool sousIfdLu =
        lu && (offsetSousIfd == 0 || ReadIFD(lecture, offsetSousIfd, std::nullopt, inutilise));
    // Copied on success too: a value cut by the window's end does not make ReadIFD fail, yet the
    // caller must learn of it.
    finAtteinte = lecture.finAtteinte;
    return sousIfdLu ? StatutLecture::Lu : StatutLecture::Echec;
}

namespace {

// The leading number of a text converted to a 32-bit integer, as ArrondiPair(NombreEnTete(...)):
// a text of digits alone (the offset as decoded) is read as it is, without the conversion
// through a double.
std::optional<qint32> NombreDuTexte(const QString& texte) {
    // Ten digits cannot overflow the 64-bit sum, and Max32 itself has ten. "4294967295" is summed
    // exactly, then refused as above 2147483647.
    if (!texte.isEmpty() && texte.size() <= 10) {
        qint64 valeur = 0;
        bool chiffres = true;
        for (const QChar caractere : texte) {
            if (caractere < u'0' || caractere > u'9') {
                chiffres = false;
                break;
            }
            valeur = valeur * 10 + (caractere.unicode() - u'0');
        }
        if (chiffres)
            return valeur <= Max32 ? std::optional<qint32>(qint32(valeur)) : std::nullopt;
    }
    // Reached by an empty text, one of more than ten characters, or one with something other than
    // digits, which the display rules can produce since they run before this conversion.
    return exif::ArrondiPair(exif::NombreEnTete(texte));
}

} // namespace

// Does no bounds check: ReadIFD passes pointers into a 12-byte entry it has already sliced. The
// bytes 01 12 give 0x1201 in Intel order and 0x0112 otherwise.
quint32 clsEXIF::Lit16(const uchar* octets) const {
    return m_intelByteAlignment ? quint32(octets[0]) | quint32(octets[1]) << 8
                                : quint32(octets[1]) | quint32(octets[0]) << 8;
}

quint32 clsEXIF::Lit32(const uchar* octets) const {
    // Each byte is widened before its shift; left as an int, a byte of 0x80 or more shifted by 24
    // would not fit.
    return m_intelByteAlignment ? quint32(octets[0]) | quint32(octets[1]) << 8 |
                                      quint32(octets[2]) << 16 | quint32(octets[3]) << 24
                                : quint32(octets[3]) | quint32(octets[2]) << 8 |
                                      quint32(octets[1]) << 16 | quint32(octets[0]) << 24;
}

// Appends the entries of one IFD to m_entries and puts the number read from `tagCherche` in
// `resultat`, 0 when the tag is absent. It returns false for a broken structure, while a value
// that merely fails to decode costs its own entry alone.
bool clsEXIF::ReadIFD(Lecture& lecture, qint64 offset, std::optional<qint32> tagCherche,
                      qint32& resultat) {
    resultat = 0;
    const qint64 debut = lecture.H + offset;
    const std::optional<quint64> nombre = ReadUnsigned(lecture.plage(debut, 2), 0, 2);
    if (!nombre) {
        // A start before the first byte is a faulty offset, and more bytes would not help; past
        // the end, a larger window might.
        lecture.finAtteinte = debut >= 0;
        return false;
    }
    // Checked before the table is fetched, against the total of the IFDs met so far in this
    // reading.
    if (lecture.nombreEntrees + qint64(*nombre) > EntreesMax)
        return false;
    const QByteArrayView entrees = lecture.plage(debut + 2, 12 * qint64(*nombre));
    // A table that is cut yields none of its entries, and the loop below can then slice without
    // further checks.
    if (entrees.size() < 12 * qint64(*nombre)) {
        lecture.finAtteinte = true;
        return false;
    }
    lecture.nombreEntrees += qint64(*nombre);
    if (lecture.seulTags.empty())
        m_entries.reserve(m_entries.size() + std::size_t(*nombre));
    for (qint64 k = 0; k < qint64(*nombre); ++k) {
        // Inside the bytes read: checked above for the whole IFD.
        const QByteArrayView entree12 = entrees.sliced(12 * k, 12);
        const auto* octets = reinterpret_cast<const uchar*>(entree12.data());
        const quint64 tag = Lit16(octets);
        const quint64 type = Lit16(octets + 2);
        const quint64 nombreValeurs = Lit32(octets + 4);
        const quint32 champ = Lit32(octets + 8);
        // The type is tested before it serves as an index into TypeSizes, and the count before its
        // conversion to qint32.
        if (nombreValeurs > quint64(Max32) || type >= TypeSizes.size())
            return false;
        if (!ValueFits(qint32(type), qint32(nombreValeurs), champ))
            return false;
        // Done before the skip below, so that the reservations are the same whether the reading
        // decodes all entries or a few.
        const qint64 reserve = ValueReserve(lecture, qint32(type), qint32(nombreValeurs));
        if (!lecture.aDecoder(qint32(tag), tagCherche))
            continue;
        // The result holds a value here, because ValueFits has already accepted the same type,
        // count and field.
        const std::optional<QByteArrayView> valeur = ValueBytes(
            lecture, qint32(type), qint32(nombreValeurs), champ, entree12.sliced(8), reserve);
        // Tested for a window alone: by position, a value may be shorter on purpose, as
        // ValueReserve can ask for the first number of a list.
        if (!lecture.plages &&
            valeur->size() < qint64(TypeSizes[std::size_t(type)]) * qint64(nombreValeurs))
            lecture.finAtteinte = true; // cut by the window's end

        ExifEntry& entree = m_entries.emplace_back();
        entree.TagID = qint32(tag);
        entree.TagName = GetTagName(entree.TagID);
        entree.DataType = qint32(type);
        entree.Count = qint32(nombreValeurs);
        // The raw field, be it a value or an offset. DecodeRational replaces it with the quotient
        // where it computes one.
        entree.Number = champ;
        switch (DecodeTagValue(lecture, entree, *valeur)) {
        // One bad value does not end the IFD. The field is put back because DecodeRational may
        // already have stored a quotient, and the display rules are not applied to "?".
        case Decodage::ValeurFautive:
            entree.Text = QStringLiteral("?");
            entree.Number = champ;
            break;
        case Decodage::Lu:
            // Zeros go first, so that "Canon" followed by its terminator is looked up in the rules
            // as "Canon".
            entree.Text.remove(QChar(u'\0'));
            ApplyDisplayRules(lecture, entree);
            break;
        }
        if (tagCherche && entree.TagID == *tagCherche) {
            const std::optional<qint32> nombreLu = NombreDuTexte(entree.Text);
            if (!nombreLu)
                return false;
            // When the tag occurs more than once, the last occurrence decides.
            resultat = *nombreLu;
        }
    }
    return true;
}

bool clsEXIF::ValueFits(qint32 type, qint32 nombre, quint32 champ) {
    // Widened to 64 bits before the product, since 8 bytes times a count near Max32 exceeds 32
    // bits. Up to 4 bytes the field is the value itself and may hold any bits; beyond that it is
    // an offset and must fit a signed 32-bit number. Two SHORTs take 4 bytes and stay in the
    // field, three take 6 and lie elsewhere.
    const qint64 taille = qint64(TypeSizes[std::size_t(type)]) * nombre;
    return taille <= Max32 && (taille <= 4 || champ <= quint32(Max32));
}

qint64 clsEXIF::ValueReserve(Lecture& lecture, qint32 type, qint32 nombre) {
    const qint64 taille = qint64(TypeSizes[std::size_t(type)]) * nombre;
    // Nothing to reserve for values that sit in the field, nor when a window supplies the bytes.
    // Otherwise the amount returned must be handed on to ValueBytes, which reads with it.
    if (!lecture.plages || taille <= 4)
        return 0;
    // The text of a whole number shows its first value alone.
    const bool premiereSeule = type != Ascii && type != Undefined && type != Rational &&
                               type != SRational && type != Aucun;
    return lecture.plages->reserveValeur(premiereSeule ? qint64(TypeSizes[std::size_t(type)])
                                                       : taille);
}

std::optional<QByteArrayView> clsEXIF::ValueBytes(const Lecture& lecture, qint32 type,
                                                  qint32 nombre, quint32 champ,
                                                  QByteArrayView champEntree,
                                                  qint64 reserve) const {
    if (!ValueFits(type, nombre, champ))
        return std::nullopt;
    const qint64 taille = qint64(TypeSizes[std::size_t(type)]) * nombre;
    // Gives the whole 4-byte field even when the value is shorter; the number decoders take their
    // bytes from its front.
    if (taille <= 4)
        return champEntree;
    // In a window this view may be shorter than asked, which ReadIFD notices by comparing sizes.
    if (!lecture.plages)
        return lecture.plage(lecture.H + champ, taille);
    return lecture.plages->valeur(lecture.H + champ, reserve);
}

clsEXIF::Decodage clsEXIF::DecodeTagValue(Lecture& lecture, ExifEntry& entree,
                                          QByteArrayView valeur) const {
    const int tailleType = TypeSizes[std::size_t(entree.DataType)];
    switch (entree.DataType) {
    case Aucun:
        entree.Text.clear();
        return Decodage::Lu;
    case Ascii:
        entree.Text = DecodeWindows1252(valeur);
        return Decodage::Lu;
    case Byte:
    case Short:
    case Long:
    case Float:
    case Double:
        // Gives nothing when fewer bytes than one value are present, as after a cut; the entry
        // then shows "?".
        if (const auto nombre = ReadUnsigned(valeur, 0, tailleType)) {
            entree.Text = QString::number(*nombre);
            return Decodage::Lu;
        }
        return Decodage::ValeurFautive;
    case SByte:
    case SShort:
    case SLong:
        if (const auto nombre = ReadSigned(valeur, 0, tailleType)) {
            entree.Text = QString::number(*nombre);
            return Decodage::Lu;
        }
        return Decodage::ValeurFautive;
    case Rational:
        return DecodeRational(lecture, entree, valeur, false);
    case SRational:
        return DecodeRational(lecture, entree, valeur, true);
    // Takes Undefined, and whatever other type passed the size table's bound without a case above.
    default:
        return DecodeUndefined(lecture, entree, valeur);
    }
}

clsEXIF::Decodage clsEXIF::DecodeRational(Lecture& lecture, ExifEntry& entree,
                                          QByteArrayView valeur, bool signe) const {
    // Both readers leave `nombre` untouched when the denominator is 0, so the code below tests the
    // denominator wherever it needs the quotient.
    const auto lit = [&](QByteArrayView huit, double& nombre) {
        return signe ? ReadSignedRational(huit, nombre) : ReadRational(huit, nombre);
    };
    const auto ecrit = [&](double nombre, int decimales) {
        std::optional<QString> texte =
            exif::FormatNombre(nombre, decimales, lecture.pointDecimal());
        if (!texte)
            return Decodage::ValeurFautive;
        entree.Text = std::move(*texte);
        return Decodage::Lu;
    };
    const qint32 tag = entree.TagID;
    const bool special = signe ? estUnDe(tag, {0x9201, 0x9204})
                               : estUnDe(tag, {0x011A, 0x011B, 0x829D, 0x9206, 0x920A, 0xA20E,
                                               0xA20F, 0x829A, 0x9202, 0x9205});
    if (special) {
        // The order matters: a successful `lit` proves that 8 bytes are there, which makes it
        // valid to dereference the second read.
        if (!lit(valeur, entree.Number) || *ReadUnsigned(valeur, 4, 4) == 0)
            return Decodage::ValeurFautive;
        const double nombre = entree.Number;
        // 10/1250 is 0.008 s, whose inverse gives 125. A zero time is refused before the division.
        if (tag == 0x829A) // ExposureTime: x for an exposure of 1/x second
            return nombre == 0 ? Decodage::ValeurFautive : ecrit(1 / nombre, 0);
        // An APEX value of 6/1 gives the square root of 2 to the power 6, that is 8. Number keeps
        // the 6, so Text and Number differ on purpose for such tags.
        if (tag == 0x9202 || tag == 0x9205) // the f-number from the APEX value
            return ecrit(std::pow(std::sqrt(2.0), nombre), 1);
        // 7/1 gives 128, meaning 1/128 second, in the same form as ExposureTime.
        if (tag == 0x9201) // ShutterSpeedValue
            return ecrit(std::pow(2.0, nombre), 0);
        return ecrit(nombre, 1);
    }
    // A single rational is shown unreduced, as "10/600". A zero denominator is accepted here: the
    // text is still written and Number keeps the raw field.
    if (entree.Count < 2) {
        std::optional<QString> texte = lit(valeur, entree.Number);
        if (!texte)
            return Decodage::ValeurFautive;
        entree.Text = std::move(*texte);
        return Decodage::Lu;
    }
    // A list is decoded whole or not at all, so a cut one gives "?" and not its first values.
    if (valeur.size() < 8 * qint64(entree.Count))
        return Decodage::ValeurFautive;
    QString liste;
    for (qint64 i = 0; i < entree.Count; ++i) {
        const QByteArrayView huit = valeur.sliced(8 * i, 8);
        double quotient = 0;
        // Tested before the quotient is used, which would otherwise stay 0 and pass for a real
        // value.
        if (*ReadUnsigned(huit, 4, 4) == 0)
            return Decodage::ValeurFautive;
        // The returned text is not needed, and the call cannot fail on a slice of exactly 8 bytes.
        // The quotient goes to a local, so Number keeps the raw field for a list. 48/1, 51/1,
        // 2952/100 yields 48, 51 and 29.52 joined by slashes.
        lit(huit, quotient);
        const std::optional<QString> texte =
            exif::FormatNombre(quotient, 3, lecture.pointDecimal());
        if (!texte)
            return Decodage::ValeurFautive;
        if (i > 0)
            liste += u'/';
        liste += *texte;
    }
    entree.Text = std::move(liste);
    return Decodage::Lu;
}

clsEXIF::Decodage clsEXIF::DecodeUndefined(Lecture& lecture, ExifEntry& entree,
                                           QByteArrayView valeur) const {
    switch (entree.TagID) {
    case 0x9000: // ExifVersion
    case 0xA000: // FlashPixVersion: '0220' gives '2.20'
    {
        const QString texte = DecodeWindows1252(valeur);
        // The views are clamped to the text's size, as taking two characters from a shorter one
        // would be out of range.
        const double tete =
            exif::NombreEnTete(QStringView(texte).first(std::min<qsizetype>(2, texte.size())));
        // A whole number is written without a decimal point: "02" becomes "2", and the point added
        // below is the one separating the last two characters.
        QString version =
            tete == std::floor(tete)
                ? QString::number(qint64(tete))
                : QString::number(tete, 'g', 15).replace(u'.', lecture.pointDecimal());
        version += u'.';
        version += QStringView(texte).last(std::min<qsizetype>(2, texte.size()));
        entree.Text = std::move(version);
        return Decodage::Lu;
    }
    case 0x9101: { // ComponentsConfiguration: bytes 1, 2, 3, 0 give 'YCbCr'
        if (valeur.size() < 4)
            return Decodage::ValeurFautive;
        QString noms;
        for (qsizetype i = 0; i < 4; ++i) {
            const quint8 indice = quint8(valeur[i]);
            // Checked before indexing; one byte beyond the table makes the whole value faulty.
            if (indice >= ComponentNames.size())
                return Decodage::ValeurFautive;
            noms += ComponentNames[indice];
        }
        entree.Text = std::move(noms);
        return Decodage::Lu;
    }
    case 0x927C: // MakerNote
        // Maker notes are largely binary, so what is not printable is dropped and the rest runs
        // together.
        entree.Text = PrintableText(DecodeWindows1252(valeur));
        return Decodage::Lu;
    case 0xA300: // FileSource
    case 0xA301: // SceneType
        if (const auto octet = ReadUnsigned(valeur, 0, 1)) {
            entree.Text = QString::number(*octet);
            return Decodage::Lu;
        }
        return Decodage::ValeurFautive;
    default:
        entree.Text = DecodeWindows1252(valeur);
        return Decodage::Lu;
    }
}

void clsEXIF::ApplyDisplayRules(Lecture& lecture, ExifEntry& entree) const {
    const IniFile& ini = lecture.ini();
    if (ini.IsEmpty())
        return;
    // Looks up the decoded text itself under the tag's name; an empty answer leaves the text as it
    // is.
    const QString label = GetIniValue(ini, entree.TagName, entree.Text, QString());
    if (!label.isEmpty())
        entree.Text = label;
    const QString modele = GetIniValue(ini, entree.TagName, u"Format", QString());
    // Applied after the label, so @X stands for the label when there is one: with the pattern
    // "f/@X", a text of "2.8" becomes "f/2.8". Number is left alone.
    if (!modele.isEmpty())
        entree.Text = QString(modele).replace(QStringLiteral("@X"), entree.Text);
}

std::optional<quint64> clsEXIF::ReadUnsigned(QByteArrayView octets, qint64 position, int n) const {
    // The size is made signed before the subtraction: for 3 bytes and n = 4 it gives -1, which
    // refuses position 0, where an unsigned result would wrap to a huge limit.
    if (n < 0 || n > 8 || position < 0 || position > qint64(octets.size()) - n)
        return std::nullopt;
    quint64 valeur = 0;
    for (int i = 0; i < n; ++i) {
        // The weight of byte i in the sum: 01 2C gives 300 in big-endian order and 11265 in Intel
        // order.
        const int poids = m_intelByteAlignment ? i : n - 1 - i;
        valeur |= quint64(quint8(octets[position + i])) << (8 * poids);
    }
    return valeur;
}

std::optional<qint64> clsEXIF::ReadSigned(QByteArrayView octets, qint64 position, int n) const {
    const std::optional<quint64> valeur = ReadUnsigned(octets, position, n);
    if (!valeur)
        return std::nullopt;
    // Kept apart because the shifts below would be undefined: by a negative count for n = 0, by 64
    // bits in all for n = 8.
    if (n == 0 || n == 8)
        return qint64(*valeur); // two's complement: the conversion is exact in C++20
    const quint64 moitie = quint64(1) << (8 * n - 1);
    // Values in the upper half stand for negative numbers: for n = 2, FF FE is 65534, at least
    // 32768, so 65536 is taken off and -2 remains.
    return *valeur >= moitie ? qint64(*valeur) - qint64(moitie << 1) : qint64(*valeur);
}

std::optional<QString> clsEXIF::ReadRational(QByteArrayView huitOctets, double& nombre) const {
    const std::optional<quint64> numerateur = ReadUnsigned(huitOctets, 0, 4);
    const std::optional<quint64> denominateur = ReadUnsigned(huitOctets, 4, 4);
    if (!numerateur || !denominateur)
        return std::nullopt;
    // With a zero denominator the text is still returned and `nombre` keeps what it held; having a
    // text therefore does not prove that a quotient was stored.
    if (*denominateur != 0)
        nombre = double(*numerateur) / double(*denominateur);
    return QString::number(*numerateur) + u'/' + QString::number(*denominateur);
}

std::optional<QString> clsEXIF::ReadSignedRational(QByteArrayView huitOctets,
                                                   double& nombre) const {
    // Both parts carry a sign, so big-endian FF FF FF FF 00 00 00 03 reads as "-1/3".
    const std::optional<qint64> numerateur = ReadSigned(huitOctets, 0, 4);
    const std::optional<qint64> denominateur = ReadSigned(huitOctets, 4, 4);
    if (!numerateur || !denominateur)
        return std::nullopt;
    if (*denominateur != 0)
        nombre = double(*numerateur) / double(*denominateur);
    return QString::number(*numerateur) + u'/' + QString::number(*denominateur);
}

QString clsEXIF::PrintableText(QStringView texte) {
    QString imprimable;
    imprimable.reserve(texte.size());
    for (QChar c : texte)
        if (c.unicode() >= 32 && c.unicode() <= 127)
            imprimable += c;
    return imprimable;
}

} // namespace kalvimbra
