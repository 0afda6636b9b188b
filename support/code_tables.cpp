// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/code_tables.h"

namespace kalvimbra {

namespace {

// Windows-1252 0x80..0x9F. The five unassigned codes decode to the C1 control of the same value,
// so that every byte survives a decode and encode.
constexpr std::array<char16_t, 32> kWindows1252Haut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t kCodeInconnu = u'?';

// Code page 850 codes for Windows-1252 0x80..0x9F: the nearest plain character where 850 has
// no equivalent.
constexpr std::array<quint16, 32> kAnsiOemHaut = {
    0x3F, 0x3F, 0x27, 0x9F, 0x22, 0x2E, 0xC5, 0xCE, 0x5E, 0x25, 0x53, 0x3C, 0x4F, 0x3F, 0x5A, 0x3F,
    0x3F, 0x27, 0x27, 0x22, 0x22, 0x07, 0x2D, 0x2D, 0x7E, 0x54, 0x73, 0x3E, 0x6F, 0x3F, 0x7A, 0x59,
};

// Code page 850 codes for Windows-1252 0xA0..0xFF: the same characters in the other code page.
constexpr std::array<quint16, 96> kAnsiOemLatin = {
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,
    0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};

TableCodes ConstruitTableAnsiAscii() {
    TableCodes table{};
    for (int code = 0; code < 0x80; ++code)
        table[code] = static_cast<quint16>(code);
    for (int code = 0x80; code < 0xA0; ++code)
        table[code] = kAnsiOemHaut[code - 0x80];
    for (int code = 0xA0; code < 256; ++code)
        table[code] = kAnsiOemLatin[code - 0xA0];
    return table;
}

// Windows-1252 code of one UTF-16 unit, or -1 when the code page lacks it.
int CodeWindows1252(char16_t unite) {
    if (unite < 0x80 || (unite >= 0xA0 && unite <= 0xFF))
        return unite;
    for (int index = 0; index < 32; ++index) {
        if (kWindows1252Haut[index] == unite)
            return 0x80 + index;
    }
    return -1;
}

char16_t CaractereWindows1252(quint16 code) {
    if (code >= 0x80 && code < 0xA0)
        return kWindows1252Haut[code - 0x80];
    return static_cast<char16_t>(code & 0xFF);
}

} // namespace

const TableCodes& TableAnsiAscii() {
    static const TableCodes table = ConstruitTableAnsiAscii(); // thread-safe, once
    return table;
}

QString ConvertitTexte(const QString& texte, const TableCodes& table) {
    QString resultat(texte.size(), Qt::Uninitialized);
    QChar* sortie = resultat.data();
    for (const QChar caractere : texte) {
        int code = CodeWindows1252(caractere.unicode());
        if (code < 0)
            code = kCodeInconnu;
        *sortie++ = QChar(CaractereWindows1252(table[code]));
    }
    return resultat;
}

QString DecodeWindows1252(QByteArrayView octets) {
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (const char octet : octets)
        *sortie++ = QChar(CaractereWindows1252(static_cast<unsigned char>(octet)));
    return texte;
}

QByteArray EncodeWindows1252(const QString& texte) {
    QByteArray octets(texte.size(), Qt::Uninitialized);
    char* sortie = octets.data();
    for (const QChar caractere : texte) {
        const int code = CodeWindows1252(caractere.unicode());
        *sortie++ = static_cast<char>(code < 0 ? kCodeInconnu : code);
    }
    return octets;
}

bool RepresentableEnWindows1252(QChar caractere) {
    return CodeWindows1252(caractere.unicode()) >= 0;
}

} // namespace kalvimbra
