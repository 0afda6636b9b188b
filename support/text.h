// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonctions_Chaine: the text helpers shared by the whole program. Positions are 1-based; the
// 16-bit and 32-bit arguments keep their ranges, and an overflow is a KalvimbraError, never a wrap.

#include <QString>
#include <QStringList>
#include <concepts>

namespace kalvimbra {

// 0-based index of `quoi` in `dans` from `depuis`, or -1; exact. Nothing is found at or beyond the
// end, even an empty text, so that a search loop always ends.
qsizetype Cherche(QStringView dans, QStringView quoi, qsizetype depuis);

// Upper-cases (lower-cases) every UTF-16 unit with its simple case mapping, so the result has the
// same length as the text: positions found in the folded text are positions in the text. Accented
// letters pair (é and É).
QString MajusculesSimples(const QString& texte);
QString MinusculesSimples(const QString& texte);

// Anything with the three operations of a drop-down list: QComboBox qualifies as it is.
template <class T>
concept ListeDeroulante = requires(T& liste, int index) {
    { liste.count() } -> std::convertible_to<int>;
    { liste.itemText(index) } -> std::convertible_to<QString>;
    liste.setCurrentIndex(index);
};

// Selects the first entry equal to `texte` with case ignored; true when one was found. Otherwise
// the selection is left as it was.
template <ListeDeroulante Liste> bool SelectionneElementCombo(Liste& liste, const QString& texte) {
    const QString cherche = MajusculesSimples(texte);
    for (int index = 0; index < liste.count(); ++index) {
        if (MajusculesSimples(liste.itemText(index)) == cherche) {
            liste.setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

// Field `numeroChamp` (from 1) of `texte` split on `separateur`; 0 asks only for the field count.
// `nbChamps` receives the count reached, `position` the 1-based start of the field (0 if none).
// Raises KalvimbraError for a negative field number or a text beyond 32,767 characters.
QString ExtraitChamp(const QString& texte, qint16 numeroChamp, const QString& separateur,
                     qint16& nbChamps, qint16& position);
QString ExtraitChamp(const QString& texte, qint16 numeroChamp, const QString& separateur);

// Replaces the fifteen French accented letters (é ë è ê â à ä ï î ô ö ù ü û ç) by plain ones;
// with `ignoreCasse` their upper-case forms too, by the lower-case plain letter.
QString EnleveAccents(const QString& texte, bool ignoreCasse);

// Pads `texte` on the left with the first character of `remplissage` up to `longueur`.
// Raises KalvimbraError when padding is needed and `remplissage` is empty.
void CompleteAGauche(QString& texte, const QString& remplissage, qint16 longueur);

// The number in plain digits with "." as decimal point, no leading blank, whatever the locale,
// rounded to 15 significant digits: 7 -> "7", 0.5 -> "0.5", -0.25 -> "-.25" (a negative fraction
// has no zero before its point). Beyond 15 digits before the point, or below 0.0001, it takes the
// exponent form "<digits>E<sign><at least two digits>": 1e15 -> "1E+15", 0.000015 -> "1.5E-05".
// Negative zero gives "0"; infinities "INF" and "-INF", not-a-number "NaN".
QString NombreEnTexte(double nombre);

// Replaces `cherche` by `remplace` in `texte`, at most `maximum` times (-1: all; 0 or another
// negative: none). The search goes on behind each inserted replacement. True when something was
// replaced. An empty `cherche` replaces nothing.
bool RemplaceTexte(QString& texte, const QString& cherche, const QString& remplace,
                   bool ignoreCasse, qint16 maximum = -1);

} // namespace kalvimbra
