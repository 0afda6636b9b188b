// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/typed_limit.h"

#include <QLineEdit>
#include <algorithm>

namespace kalvimbra {

LimiteDeSaisie::LimiteDeSaisie(int limite, QObject* parent)
    : QValidator(parent), limite_(limite), permis_(limite) {}

QValidator::State LimiteDeSaisie::validate(QString& texte, int& position) const {
    // With 5 allowed, typing X after "ab" in "abcde" gives "abXcde" with the cursor at 3: one too
    // many, so index 2 goes and the cursor returns to 2.
    const qsizetype exces = texte.size() - permis_;
    if (exces > 0) {
        if (position < exces)
            return Invalid;
        texte.remove(position - exces, exces);
        position -= static_cast<int>(exces);
    }
    // The allowance shrinks with a long text but stops at the limit: with a limit of 5, cutting 8
    // characters to 7 leaves 7 allowed.
    permis_ = std::max<qsizetype>(limite_, texte.size());
    return Acceptable;
}

void LimiteDeSaisie::admet(const QString& texte) const {
    permis_ = std::max<qsizetype>(limite_, texte.size());
}

void LimiteLaSaisie(QLineEdit* zone, int limite) {
    zone->setValidator(new LimiteDeSaisie(limite, zone));
}

void DefinitTexteZone(QLineEdit* zone, const QString& texte) {
    // This comes before setText, which runs the validator and would otherwise have the text cut.
    if (const auto* limite = qobject_cast<const LimiteDeSaisie*>(zone->validator()))
        limite->admet(texte);
    zone->setText(texte);
}

} // namespace kalvimbra
