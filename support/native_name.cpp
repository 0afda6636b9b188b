// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/native_name.h"

namespace kalvimbra {

namespace {

// Turns raw bytes into text and back without losing a byte. Decoding tries plain ASCII, then
// wholly valid UTF-8, and otherwise walks the bytes with LongueurSequenceUtf8, decoding valid runs
// as blocks and turning each other byte into one low surrogate. Encoding cuts the text at those
// characters and encodes the pieces between them. Both directions rest on the same range of
// escapes, U+DC80 to U+DCFF, so a change to one must be matched in the other. The pass for display
// is one-way.
bool EstSuite(uchar octet) {
    return (octet & 0xC0) == 0x80;
}

// The character at `index` stands for a byte: an escape that does not end a surrogate pair.
bool EstEchappeSeul(QStringView texte, qsizetype index) {
    // The range alone is not enough: U+1F480 is the pair D83D DC80, and its second half must not
    // become the byte 0x80.
    return EstOctetEchappe(texte[index]) && (index == 0 || !texte[index - 1].isHighSurrogate());
}

// Valid UTF-8 as a text. QString::fromUtf8 drops a byte-order mark at the start, which is a
// character of a name like any other.
QString DepuisUtf8Valide(QByteArrayView octets) {
    static constexpr QByteArrayView kMarque("\xEF\xBB\xBF");
    QString texte;
    // A loop, because after one mark is taken a second one would stand at the start and be dropped
    // in its turn.
    while (octets.startsWith(kMarque)) {
        texte += QChar(char16_t(0xFEFF));
        octets = octets.sliced(kMarque.size());
    }
    return texte.isEmpty() ? QString::fromUtf8(octets) : texte + QString::fromUtf8(octets);
}

} // namespace

bool EstAscii(QByteArrayView octets) {
    for (const char octet : octets) {
        // Where char is signed, 0xE9 would compare as negative and pass for ASCII without the
        // cast.
        if (static_cast<uchar>(octet) >= 0x80)
            return false;
    }
    return true;
}

qsizetype LongueurSequenceUtf8(QByteArrayView octets) {
    if (octets.isEmpty())
        return 0;
    const auto* debut = reinterpret_cast<const uchar*>(octets.data());
    const uchar premier = debut[0];
    if (premier < 0x80)
        return 1;
    qsizetype longueur = 0;
    uchar minimum = 0x80, maximum = 0xBF; // bounds of the second byte
    // 0xC0 and 0xC1 are left out: they could only start overlong forms of ASCII characters.
    if (premier >= 0xC2 && premier <= 0xDF) {
        longueur = 2;
    } else if (premier >= 0xE0 && premier <= 0xEF) {
        longueur = 3;
        if (premier == 0xE0)
            minimum = 0xA0; // overlong
        else if (premier == 0xED)
            maximum = 0x9F; // surrogates
    } else if (premier >= 0xF0 && premier <= 0xF4) {
        longueur = 4;
        if (premier == 0xF0)
            minimum = 0x90; // overlong
        else if (premier == 0xF4)
            maximum = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut short is refused before its second byte is
    // read.
    if (octets.size() < longueur || debut[1] < minimum || debut[1] > maximum)
        return 0;
    for (qsizetype i = 2; i < longueur; ++i) {
        if (!EstSuite(debut[i]))
            return 0;
    }
    return longueur;
}

bool EstUtf8Valide(QByteArrayView octets) {
    for (qsizetype i = 0; i < octets.size();) {
        const qsizetype longueur = LongueurSequenceUtf8(octets.sliced(i));
        // Stopping here also keeps the loop finite, since a length of 0 would not move the index.
        if (longueur == 0)
            return false;
        i += longueur;
    }
    return true;
}

QString TexteDepuisOctets(QByteArrayView octets) {
    if (EstAscii(octets))
        return QString::fromLatin1(octets);
    if (EstUtf8Valide(octets))
        return DepuisUtf8Valide(octets);
    QString texte;
    texte.reserve(octets.size());
    qsizetype debutValide = 0;
    qsizetype i = 0;
    // For 61 FF 62, the byte FF ends the run "a", is added as U+DCFF, and the run "b" is added
    // after the loop.
    while (i < octets.size()) {
        if (const qsizetype longueur = LongueurSequenceUtf8(octets.sliced(i))) {
            i += longueur;
            continue;
        }
        texte += DepuisUtf8Valide(octets.sliced(debutValide, i - debutValide));
        // A byte below 0x80 is a sequence of length 1, so the sum stays within U+DC80 to U+DCFF.
        texte += QChar(char16_t(0xDC00 + static_cast<uchar>(octets[i])));
        debutValide = ++i;
    }
    texte += DepuisUtf8Valide(octets.sliced(debutValide));
    return texte;
}

QByteArray OctetsDepuisTexte(QStringView texte) {
    qsizetype premier = 0;
    bool ascii = true;
    for (; premier < texte.size() && !EstEchappeSeul(texte, premier); ++premier)
        ascii = ascii && texte[premier].unicode() < 0x80;
    // A name is kept for the whole run: its bytes take no more room than they need (toUtf8
    // reserves three bytes a character).
    if (premier == texte.size() && ascii && !texte.isEmpty())
        return texte.toLatin1();
    QByteArray octets = texte.first(premier).toUtf8();
    if (premier == texte.size()) {
        octets.squeeze();
        return octets;
    }
    qsizetype debut = premier;
    // The first turn meets the escape found above, with an empty piece before it.
    for (qsizetype i = premier; i < texte.size(); ++i) {
        if (!EstEchappeSeul(texte, i))
            continue;
        octets += texte.sliced(debut, i - debut).toUtf8();
        octets += static_cast<char>(texte[i].unicode() - 0xDC00);
        debut = i + 1;
    }
    octets += texte.sliced(debut).toUtf8();
    octets.squeeze();
    return octets;
}

QString TexteAffichable(QString texte) {
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar caractere = texte[i];
        if (!caractere.isSurrogate())
            continue;
        if (caractere.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            ++i; // a character beyond 16 bits
            continue;
        }
        // One unit replaces one unit, so the length and the later indexes hold.
        texte[i] = QChar::ReplacementCharacter;
    }
    return texte;
}

} // namespace kalvimbra
