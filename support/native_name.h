// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file name exactly as the system gives it. On POSIX a name is bytes, not always valid UTF-8.
// Inside the program such a name is a text in which each byte that is not part of valid UTF-8
// stands as one character of its own, U+DC80 + the byte (the "surrogate escape" form): the
// template carries it into the new name, and it goes back to its byte wherever the text goes to
// the system, to the report as bytes or to the POSIX undo script. Shown to a person, such a
// character is U+FFFD.

#include <QByteArray>
#include <QString>

namespace kalvimbra {

// The bytes as a text: valid UTF-8 decoded, every other byte as U+DC80 + the byte.
QString TexteDepuisOctets(QByteArrayView octets);
// The other way: every U+DC80..U+DCFF that is not the second half of a pair gives back its byte,
// the rest is UTF-8. OctetsDepuisTexte(TexteDepuisOctets(b)) == b for all bytes b.
QByteArray OctetsDepuisTexte(QStringView texte);

// True when every byte is below 0x80.
bool EstAscii(QByteArrayView octets);
// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF).
bool EstUtf8Valide(QByteArrayView octets);
// Length of the valid UTF-8 sequence that starts the bytes (1 to 4), or 0 when they start none.
qsizetype LongueurSequenceUtf8(QByteArrayView octets);

// True for the character that stands for a byte that is not part of valid UTF-8.
inline bool EstOctetEchappe(QChar caractere) {
    return caractere.unicode() >= 0xDC80 && caractere.unicode() <= 0xDCFF;
}

// The text as a person sees it: every escaped byte (and any other lone surrogate) as U+FFFD.
QString TexteAffichable(QString texte);

struct NomNatif {
    QByteArray octets;

    static NomNatif depuisTexte(const QString& texte) { return {OctetsDepuisTexte(texte)}; }
    QString texte() const { return TexteDepuisOctets(octets); }
    QString texteAffiche() const { return TexteAffichable(texte()); }
    bool operator==(const NomNatif&) const = default;
};

} // namespace kalvimbra
