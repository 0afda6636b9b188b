// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text.h"

#include "support/error.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kalvimbra {

namespace {

constexpr qsizetype kLongueurMaximale16Bits = 32767;

QString ChangeCasse(const QString& texte, QChar (QChar::*conversion)() const) {
    QString resultat(texte.size(), Qt::Uninitialized);
    QChar* sortie = resultat.data();
    for (const QChar caractere : texte)
        *sortie++ = (caractere.*conversion)();
    return resultat;
}

struct Accent {
    char16_t accentue;
    char16_t simple;
};
constexpr std::array<Accent, 15> kAccents = {{
    {u'é', u'e'},
    {u'ë', u'e'},
    {u'è', u'e'},
    {u'ê', u'e'},
    {u'â', u'a'},
    {u'à', u'a'},
    {u'ä', u'a'},
    {u'ï', u'i'},
    {u'î', u'i'},
    {u'ô', u'o'},
    {u'ö', u'o'},
    {u'ù', u'u'},
    {u'ü', u'u'},
    {u'û', u'u'},
    {u'ç', u'c'},
}};

} // namespace

// The first character is found with the vectorised character search and the rest compared in
// place: QString's substring search sets up tables that cost more than the search itself for the
// short texts and tokens of a name.
qsizetype Cherche(QStringView dans, QStringView quoi, qsizetype depuis) {
    if (depuis >= dans.size())
        return -1;
    if (quoi.isEmpty())
        return dans.indexOf(quoi, depuis);
    const QChar premier = quoi.front();
    const QStringView suite = quoi.sliced(1);
    const qsizetype dernierDebut = dans.size() - quoi.size();
    for (qsizetype index = dans.indexOf(premier, depuis); index >= 0 && index <= dernierDebut;
         index = dans.indexOf(premier, index + 1)) {
        if (dans.sliced(index + 1, suite.size()) == suite)
            return index;
    }
    return -1;
}

QString MajusculesSimples(const QString& texte) {
    return ChangeCasse(texte, &QChar::toUpper);
}

QString MinusculesSimples(const QString& texte) {
    return ChangeCasse(texte, &QChar::toLower);
}

QString ExtraitChamp(const QString& texte, qint16 numeroChamp, const QString& separateur,
                     qint16& nbChamps, qint16& position) {
    position = 0;
    nbChamps = 0;
    if (numeroChamp < 0)
        throw KalvimbraError("Numéro de champ négatif : " + std::to_string(numeroChamp));
    if (texte.size() > kLongueurMaximale16Bits)
        throw KalvimbraError("Dépassement de capacité : texte de plus de 32 767 caractères (" +
                             std::to_string(texte.size()) + ")");
    // 1-based positions, as the field positions given back.
    qint32 trouves = 0;
    qint32 dernier = 0;
    qint32 precedent = 0;
    while (numeroChamp == 0 || trouves < numeroChamp) {
        const qsizetype index = Cherche(texte, separateur, dernier);
        if (index < 0)
            break;
        precedent = dernier;
        dernier = static_cast<qint32>(index) + 1;
        ++trouves;
    }
    if (numeroChamp > 0 && trouves == numeroChamp) {
        position = static_cast<qint16>(precedent + 1);
        nbChamps = numeroChamp;
        return texte.mid(precedent, dernier - 1 - precedent);
    }
    if (dernier >= texte.size()) {
        nbChamps = static_cast<qint16>(trouves);
        return QString();
    }
    if (trouves + 1 == numeroChamp) {
        position = static_cast<qint16>(dernier + 1);
        nbChamps = numeroChamp;
        return texte.mid(dernier);
    }
    nbChamps = static_cast<qint16>(trouves + 1);
    return QString();
}

QString ExtraitChamp(const QString& texte, qint16 numeroChamp, const QString& separateur) {
    qint16 nbChamps = 0;
    qint16 position = 0;
    return ExtraitChamp(texte, numeroChamp, separateur, nbChamps, position);
}

// The fifteen replacements, made one after the other by RemplaceTexte, give the same text as this
// single pass: no replacement letter is itself one of the accented letters.
QString EnleveAccents(const QString& texte, bool ignoreCasse) {
    QString resultat = texte;
    for (QChar& caractere : resultat) {
        if (caractere.unicode() < 0xC0)
            continue;
        const QChar compare = ignoreCasse ? caractere.toUpper() : caractere;
        for (const Accent& accent : kAccents) {
            const QChar accentue = ignoreCasse ? QChar(accent.accentue).toUpper() : accent.accentue;
            if (compare == accentue) {
                caractere = accent.simple;
                break;
            }
        }
    }
    return resultat;
}

void CompleteAGauche(QString& texte, const QString& remplissage, qint16 longueur) {
    if (texte.size() >= longueur)
        return;
    if (remplissage.isEmpty())
        throw KalvimbraError("Texte de remplissage vide");
    texte.prepend(QString(longueur - texte.size(), remplissage.front()));
}

QString NombreEnTexte(double nombre) {
    if (nombre == 0.0)
        return QStringLiteral("0"); // negative zero too
    if (std::isnan(nombre))
        return QStringLiteral("NaN");
    if (std::isinf(nombre))
        return nombre > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest of fixed and exponent forms at 15 significant digits, as printf's %.15G,
    // without regard to the locale.
    std::array<char, 64> tampon{};
    const auto fin = std::to_chars(tampon.data(), tampon.data() + tampon.size(), nombre,
                                   std::chars_format::general, 15)
                         .ptr;
    QString texte = QString::fromLatin1(tampon.data(), fin - tampon.data()).toUpper();
    // A negative fraction keeps no zero before its point: -0.25 is "-.25".
    if (texte.startsWith(QLatin1String("-0.")))
        texte.remove(1, 1);
    return texte;
}

bool RemplaceTexte(QString& texte, const QString& cherche, const QString& remplace,
                   bool ignoreCasse, qint16 maximum) {
    if (cherche.isEmpty() || (maximum <= 0 && maximum != -1))
        return false;
    // The search goes on behind each inserted replacement, that is in what is left of the
    // original text: the new text is built from the original's pieces in one pass.
    const QString plie = ignoreCasse ? MajusculesSimples(texte) : QString();
    const QString cherchePlie = ignoreCasse ? MajusculesSimples(cherche) : QString();
    const QStringView dans = ignoreCasse ? QStringView(plie) : QStringView(texte);
    const QStringView quoi = ignoreCasse ? QStringView(cherchePlie) : QStringView(cherche);
    qsizetype index = Cherche(dans, quoi, 0);
    if (index < 0)
        return false;
    QString resultat;
    resultat.reserve(texte.size());
    qsizetype debut = 0;
    while (index >= 0 && (maximum > 0 || maximum == -1)) {
        resultat += QStringView(texte).mid(debut, index - debut);
        resultat += remplace;
        debut = index + cherche.size();
        index = Cherche(dans, quoi, debut);
        if (maximum > 0)
            --maximum;
    }
    resultat += QStringView(texte).mid(debut);
    texte = std::move(resultat);
    return true;
}

} // namespace kalvimbra
