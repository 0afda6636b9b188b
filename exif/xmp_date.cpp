// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/xmp_date.h"

#include <QDate>
#include <QTime>
#include <array>
#include <string_view>

namespace kalvimbra::exif {

namespace {

// Extracts dates from XMP text and IPTC records by scanning the bytes directly, with no XML parser
// and no copy of the input. IptcDansPhotoshop cuts the records out of an APP13 payload, and
// DateDesEnregistrementsIptc walks them; DateDuPaquetXmp looks up properties with Propriete and
// reads them with DateIso. Both paths take their digits with Chiffres, check them with QDate and
// QTime, and write the result with TexteExif. The views point into the caller's bytes, which must
// stay alive while they are used.
std::string_view Vue(QByteArrayView octets) {
    return {octets.data(), std::size_t(octets.size())};
}

// The digits of [debut, debut + n) as a number; -1 when one is not a digit or they run out.
int Chiffres(std::string_view texte, std::size_t debut, std::size_t n) {
    // Also covers a start beyond the end, so callers may ask for a field of a text that is too
    // short.
    if (debut + n > texte.size())
        return -1;
    int valeur = 0;
    for (std::size_t i = debut; i < debut + n; ++i) {
        if (texte[i] < '0' || texte[i] > '9')
            return -1;
        valeur = valeur * 10 + (texte[i] - '0');
    }
    return valeur;
}

// Expects fields already checked; it only pads them with zeros, 2021, 4, 5 becoming "2021:04:05".
QString TexteExif(int annee, int mois, int jour, int heures, int minutes, int secondes) {
    return QStringLiteral("%1:%2:%3 %4:%5:%6")
        .arg(annee, 4, 10, QLatin1Char('0'))
        .arg(mois, 2, 10, QLatin1Char('0'))
        .arg(jour, 2, 10, QLatin1Char('0'))
        .arg(heures, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secondes, 2, 10, QLatin1Char('0'));
}

// "YYYY-MM-DD", then "Thh:mm" and ":ss" if there, whatever follows (a fraction, a zone).
std::optional<QString> DateIso(std::string_view texte) {
    const int annee = Chiffres(texte, 0, 4);
    // The size is tested before the separator is read; a missing separator becomes -1, like a bad
    // digit.
    const int mois = texte.size() > 4 && texte[4] == '-' ? Chiffres(texte, 5, 2) : -1;
    const int jour = texte.size() > 7 && texte[7] == '-' ? Chiffres(texte, 8, 2) : -1;
    // QDate refuses impossible days such as 30 February, and also the year 0.
    if (annee < 0 || mois < 0 || jour < 0 || !QDate(annee, mois, jour).isValid())
        return std::nullopt;
    int heures = 0, minutes = 0, secondes = 0;
    // Once "T" is there, hours and minutes are required: "2021-04-11T15" gives nothing, whereas
    // "2021-04-11" gives midnight.
    if (texte.size() > 10 && texte[10] == 'T') {
        heures = Chiffres(texte, 11, 2);
        minutes = texte.size() > 13 && texte[13] == ':' ? Chiffres(texte, 14, 2) : -1;
        // Seconds are optional: in "2021-04-11T15:47+02:00" position 16 holds "+", so they stay 0.
        if (texte.size() > 16 && texte[16] == ':')
            secondes = Chiffres(texte, 17, 2);
        if (heures < 0 || minutes < 0 || secondes < 0 ||
            !QTime(heures, minutes, secondes).isValid())
            return std::nullopt;
    }
    return TexteExif(annee, mois, jour, heures, minutes, secondes);
}

// The value of the property `nom` in the packet: an attribute (nom="value" or nom='value') or an
// element (<nom>value</nom>); the first occurrence that is either.
std::optional<std::string_view> Propriete(std::string_view paquet, std::string_view nom) {
    // A closing tag is skipped too, since "/" comes before its name. The search resumes one byte
    // further on.
    for (std::size_t p = paquet.find(nom); p != std::string_view::npos;
         p = paquet.find(nom, p + 1)) {
        // The name must stand alone: not the end of a longer name.
        if (p > 0 && paquet[p - 1] != ' ' && paquet[p - 1] != '<' && paquet[p - 1] != '\t' &&
            paquet[p - 1] != '\n' && paquet[p - 1] != '\r')
            continue;
        // A longer name that starts with `nom` fails below, because its next character is neither
        // "=" nor ">".
        std::size_t q = p + nom.size();
        while (q < paquet.size() && (paquet[q] == ' ' || paquet[q] == '\t'))
            ++q;
        if (q >= paquet.size())
            return std::nullopt;
        if (paquet[q] == '=') {
            ++q;
            while (q < paquet.size() && (paquet[q] == ' ' || paquet[q] == '\t'))
                ++q;
            if (q >= paquet.size() || (paquet[q] != '"' && paquet[q] != '\''))
                continue;
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            const std::size_t fin = paquet.find(paquet[q], q + 1);
            if (fin == std::string_view::npos)
                return std::nullopt;
            return paquet.substr(q + 1, fin - q - 1);
        }
        if (paquet[q] == '>' && p > 0 && paquet[p - 1] == '<') {
            const std::size_t fin = paquet.find('<', q + 1);
            if (fin == std::string_view::npos)
                return std::nullopt;
            std::string_view valeur = paquet.substr(q + 1, fin - q - 1);
            // DateIso reads from fixed positions, so blanks or line breaks before the date would
            // make it fail; those after it do no harm.
            while (!valeur.empty() && (valeur.front() == ' ' || valeur.front() == '\n' ||
                                       valeur.front() == '\r' || valeur.front() == '\t'))
                valeur.remove_prefix(1);
            return valeur;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> DateDuPaquetXmp(QByteArrayView paquet) {
    const std::string_view texte = Vue(paquet);
    for (std::string_view nom :
         {std::string_view("exif:DateTimeOriginal"), std::string_view("photoshop:DateCreated"),
          std::string_view("xmp:CreateDate")}) {
        // A property that is found but holds no readable date does not end the search; the next
        // name is tried.
        if (const std::optional<std::string_view> valeur = Propriete(texte, nom))
            if (std::optional<QString> date = DateIso(*valeur))
                return date;
    }
    return std::nullopt;
}

std::optional<QString> DateDesEnregistrementsIptc(QByteArrayView enregistrements) {
    const std::string_view octets = Vue(enregistrements);
    std::optional<std::string_view> date, heure;
    // Each dataset: 1C, record, number, a 2-byte big-endian length (an extended length, its top
    // bit set, is not used by these two).
    std::size_t p = 0;
    // Five bytes of header must fit before any is read. The walk also stops after 4096 datasets.
    for (int compte = 0; p + 5 <= octets.size() && compte < 4096; ++compte) {
        if (quint8(octets[p]) != 0x1C)
            break;
        const quint8 enregistrement = quint8(octets[p + 1]);
        const quint8 numero = quint8(octets[p + 2]);
        const std::size_t longueur =
            std::size_t(quint8(octets[p + 3])) << 8 | quint8(octets[p + 4]);
        // Stops the walk without discarding what was found: a date read before a truncated dataset
        // is still used.
        if (longueur & 0x8000 || p + 5 + longueur > octets.size())
            break;
        const std::string_view valeur = octets.substr(p + 5, longueur);
        // The first occurrence wins, even an empty one; later duplicates are ignored.
        if (enregistrement == 2 && numero == 55 && !date)
            date = valeur;
        if (enregistrement == 2 && numero == 60 && !heure)
            heure = valeur;
        p += 5 + longueur;
    }
    if (!date)
        return std::nullopt;
    // Fixed positions without separators: "20210411" gives 2021, 4 and 11.
    const int annee = Chiffres(*date, 0, 4), mois = Chiffres(*date, 4, 2),
              jour = Chiffres(*date, 6, 2);
    if (annee < 0 || mois < 0 || jour < 0 || !QDate(annee, mois, jour).isValid())
        return std::nullopt;
    int heures = 0, minutes = 0, secondes = 0;
    if (heure) {
        heures = Chiffres(*heure, 0, 2), minutes = Chiffres(*heure, 2, 2),
        secondes = Chiffres(*heure, 4, 2);
        // All three fields are reset together, so valid hours beside bad minutes do not survive as
        // a partial time.
        if (heures < 0 || minutes < 0 || secondes < 0 ||
            !QTime(heures, minutes, secondes).isValid())
            heures = minutes = secondes = 0; // a time that cannot be read: the date alone
    }
    return TexteExif(annee, mois, jour, heures, minutes, secondes);
}

QByteArrayView IptcDansPhotoshop(QByteArrayView app13) {
    // The explicit length of 14 keeps the final zero byte, which a plain C string conversion would
    // drop.
    constexpr std::string_view kEntete("Photoshop 3.0\0", 14);
    const std::string_view octets = Vue(app13);
    if (octets.substr(0, kEntete.size()) != kEntete)
        return {};
    // Resources: "8BIM", id (2), a name (Pascal string padded to even), a size (4), the data
    // padded to even.
    std::size_t p = kEntete.size();
    // 12 is the smallest resource header: signature 4, id 2, empty name with its padding 2, size
    // 4.
    for (int compte = 0; p + 12 <= octets.size() && compte < 1024; ++compte) {
        if (octets.substr(p, 4) != "8BIM")
            break;
        const quint16 id = quint16(quint8(octets[p + 4]) << 8 | quint8(octets[p + 5]));
        std::size_t q = p + 6;
        const std::size_t nom = quint8(octets[q]);
        // Length byte plus name, rounded up to even: an empty name takes 2 bytes, 3 letters take
        // 4, and 4 letters take 6.
        q += (nom + 2) & ~std::size_t(1);
        // A long name can pass the 12 bytes checked above, so the size field needs its own test.
        if (q + 4 > octets.size())
            break;
        // Each byte is widened before its shift, so a top byte of 0x80 or more cannot overflow an
        // int.
        const std::size_t taille = std::size_t(quint8(octets[q])) << 24 |
                                   std::size_t(quint8(octets[q + 1])) << 16 |
                                   std::size_t(quint8(octets[q + 2])) << 8 | quint8(octets[q + 3]);
        q += 4;
        // Written as a subtraction, which cannot wrap since q is within the payload, whereas q +
        // taille could where size_t has 32 bits.
        if (taille > octets.size() - q)
            break;
        if (id == 0x0404)
            return app13.sliced(qsizetype(q), qsizetype(taille));
        // An odd size skips one padding byte, 5 becoming 6. If that byte is absent at the end, p
        // passes the end and the loop condition stops.
        p = q + ((taille + 1) & ~std::size_t(1));
    }
    return {};
}

} // namespace kalvimbra::exif
