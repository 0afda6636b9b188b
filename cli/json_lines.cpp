// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_lines.h"

#include "support/native_name.h"

namespace kalvimbra {

namespace {

// Writes JSON text piece by piece: ChaineJson turns text into a quoted string, and ObjetJson
// gathers its members in one growing string. The adding methods go through membre, which places
// the commas, and return the object so that calls can be chained. File names take one more step,
// NomEchappe, before they are quoted.
void AjouteEchappe(QString& sortie, char16_t unite) {
    switch (unite) {
    case u'"':
        sortie += QStringLiteral("\\\"");
        return;
    case u'\\':
        sortie += QStringLiteral("\\\\");
        return;
    case u'\n':
        sortie += QStringLiteral("\\n");
        return;
    case u'\r':
        sortie += QStringLiteral("\\r");
        return;
    case u'\t':
        sortie += QStringLiteral("\\t");
        return;
    default:
        break;
    }
    if (unite < 0x20 || unite == 0x7F)
        sortie += QStringLiteral("\\u%1").arg(static_cast<int>(unite), 4, 16, QChar(u'0'));
    else
        sortie += QChar(unite);
}

// The text with each stray byte of a name as "\xHH" and each backslash doubled; `echappe` tells
// whether it held a stray byte (otherwise the text is returned as it is). The second half of a
// surrogate pair is a character's, never a byte's.
QString NomEchappe(const QString& nom, bool& echappe) {
    echappe = false;
    QString sortie;
    sortie.reserve(nom.size() + 8);
    for (qsizetype index = 0; index < nom.size(); ++index) {
        const QChar caractere = nom.at(index);
        if (caractere.isHighSurrogate() && index + 1 < nom.size() &&
            nom.at(index + 1).isLowSurrogate()) {
            sortie += caractere;
            sortie += nom.at(++index);
        } else if (EstOctetEchappe(caractere)) {
            echappe = true;
            // The low eight bits are the byte: 0xE9 there gives \xe9.
            sortie += QStringLiteral("\\x%1").arg(caractere.unicode() & 0xFF, 2, 16, QChar(u'0'));
        } else if (caractere == u'\\') {
            sortie += QStringLiteral("\\\\");
        } else {
            sortie += caractere;
        }
    }
    // Without a stray byte the doubled backslashes are dropped with `sortie`: a\b stays a\b.
    return echappe ? sortie : nom;
}

} // namespace

QString ChaineJson(const QString& texte) {
    QString sortie;
    sortie.reserve(texte.size() + 2);
    sortie += u'"';
    for (qsizetype index = 0; index < texte.size(); ++index) {
        const QChar caractere = texte.at(index);
        if (caractere.isHighSurrogate() && index + 1 < texte.size() &&
            texte.at(index + 1).isLowSurrogate()) {
            sortie += caractere;
            sortie += texte.at(++index);
            continue;
        }
        // What is left here is half a pair, which UTF-8 cannot encode.
        if (caractere.isSurrogate()) {
            sortie += QChar(QChar::ReplacementCharacter);
            continue;
        }
        AjouteEchappe(sortie, caractere.unicode());
    }
    sortie += u'"';
    return sortie;
}

// `valeurJson` goes in unchecked, so callers must pass finished JSON; only the key is quoted here.
ObjetJson& ObjetJson::membre(const char* cle, const QString& valeurJson) {
    if (!membres_.isEmpty())
        membres_ += u',';
    membres_ += ChaineJson(QString::fromUtf8(cle)) + u':' + valeurJson;
    return *this;
}

ObjetJson& ObjetJson::texte(const char* cle, const QString& valeur) {
    return membre(cle, ChaineJson(valeur));
}

// ChaineJson escapes the backslashes of NomEchappe again: the byte 0xE9 is \\xe9 on the line, and
// \xe9 once a JSON parser has read it.
ObjetJson& ObjetJson::nom(const char* cle, const QString& nom) {
    bool echappe = false;
    membre(cle, ChaineJson(NomEchappe(nom, echappe)));
    if (echappe)
        membre((QByteArray(cle) + "_escaped").constData(), QStringLiteral("true"));
    return *this;
}

ObjetJson& ObjetJson::nombre(const char* cle, qint64 valeur) {
    return membre(cle, QString::number(valeur));
}

ObjetJson& ObjetJson::nul(const char* cle) {
    return membre(cle, QStringLiteral("null"));
}

ObjetJson& ObjetJson::json(const char* cle, const QString& valeur) {
    return membre(cle, valeur);
}

} // namespace kalvimbra
