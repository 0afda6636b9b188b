// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/number_patterns.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kalvimbra::exif {

namespace {

// Turns doubles into display text or 32-bit integers, and reads a number from the start of a text.
// FormatNombre rounds halves away from zero, after AQuinzeChiffres has removed binary noise, while
// ArrondiPair and ArrondiPairSature share one rounding to the even neighbour and differ in what
// they give outside qint32. Nothing here keeps state between calls.
double arrondiPairDouble(double valeur) {
    const double bas = std::floor(valeur);
    // For an infinite value the gap is undefined, so both comparisons fail and the last line
    // returns the infinity, which ArrondiPair's range test then refuses.
    const double ecart = valeur - bas;
    if (ecart < 0.5)
        return bas;
    if (ecart > 0.5)
        return bas + 1;
    // An exact half: 2.5 has floor 2, even, and gives 2; 3.5 gives 4; -2.5 has floor -3, odd, and
    // gives -2.
    return std::fmod(bas, 2.0) == 0 ? bas : bas + 1;
}

// The value as its 15 significant digits write it. A quotient such as 1001/2000 is an exact
// decimal half, but its double scaled by 1000 is 500.49999999999994: rounding that double would
// send the half down. Beyond 10^15 every digit is kept.
double AQuinzeChiffres(double valeur) {
    if (std::fabs(valeur) >= 1e15)
        return valeur;
    std::array<char, 32> tampon{};
    const char* fin = std::to_chars(tampon.data(), tampon.data() + tampon.size(), valeur,
                                    std::chars_format::scientific, 14)
                          .ptr;
    // Starts as the input because from_chars leaves its output untouched when it fails.
    double resultat = valeur;
    std::from_chars(tampon.data(), fin, resultat);
    return resultat;
}

} // namespace

std::optional<QString> FormatNombre(double valeur, int decimales, QStringView pointDecimal) {
    if (!std::isfinite(valeur))
        return std::nullopt;
    // Every count other than 0 and 1 is scaled by 1000, so `decimales` must be 0, 1 or 3 for the
    // point to land correctly.
    const double echelle = decimales == 0 ? 1.0 : decimales == 1 ? 10.0 : 1000.0;
    const double mis = valeur * echelle;
    QString chiffres;
    bool negatif = false;
    // Below 2^53 the scaled value rounds exactly; above, every double is whole and its digits are
    // written as they are.
    if (std::fabs(mis) < 9007199254740992.0) {
        const double arrondi = std::round(AQuinzeChiffres(mis));
        // The sign comes from the rounded value: -0.0004 with 3 decimals rounds to -0 and is
        // written "0.000".
        negatif = arrondi < 0;
        chiffres = QString::number(quint64(std::fabs(arrondi)));
        // Pads so that a digit stands before the point: 0.005 with 3 decimals gives "5", then
        // "0005", then "0.005".
        if (chiffres.size() <= decimales)
            chiffres.prepend(QString(decimales + 1 - chiffres.size(), u'0'));
        if (decimales > 0)
            chiffres.insert(chiffres.size() - decimales, pointDecimal);
    } else {
        // The scaled value may have overflowed to infinity, so this branch works from `valeur`
        // itself.
        negatif = valeur < 0;
        chiffres = QString::number(std::fabs(valeur), 'f', decimales);
        if (decimales > 0)
            chiffres.replace(chiffres.size() - decimales - 1, 1, pointDecimal.data(),
                             pointDecimal.size());
    }
    if (negatif)
        chiffres.prepend(u'-');
    return chiffres;
}

std::optional<qint32> ArrondiPair(double valeur) {
    if (std::isnan(valeur))
        return std::nullopt;
    const double arrondi = arrondiPairDouble(valeur);
    // Tested as doubles before the cast, since converting an out-of-range double to an integer is
    // undefined. 2147483647.5 rounds to 2147483648 and gives nothing.
    if (arrondi < double(std::numeric_limits<qint32>::min()) ||
        arrondi > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(arrondi);
}

qint32 ArrondiPairSature(double valeur) {
    // Must come first: ArrondiPair also returns nothing here, and the sign test below would then
    // give the maximum.
    if (std::isnan(valeur))
        return 0;
    if (const auto entier = ArrondiPair(valeur))
        return *entier;
    return valeur < 0 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

double NombreEnTete(QStringView texte) {
    qsizetype i = 0;
    while (i < texte.size() && (texte[i] == u' ' || texte[i] == u'\t'))
        ++i;
    const qsizetype debut = i;
    if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+'))
        ++i;
    const auto chiffres = [&] {
        const qsizetype avant = i;
        while (i < texte.size() && texte[i] >= u'0' && texte[i] <= u'9')
            ++i;
        return i - avant;
    };
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers, while
    // "-" or "." alone gives 0.
    qsizetype nombreChiffres = chiffres();
    if (i < texte.size() && texte[i] == u'.') {
        ++i;
        nombreChiffres += chiffres();
    }
    if (nombreChiffres == 0)
        return 0;
    bool ok = false;
    // Only the scanned part is converted: "  12.5 mm" passes "12.5", and "1e5" stops at the "e"
    // and gives 1.
    const double nombre = texte.sliced(debut, i - debut).toDouble(&ok);
    if (!ok || !std::isfinite(nombre))
        return texte[debut] == u'-' ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity();
    return nombre;
}

} // namespace kalvimbra::exif
