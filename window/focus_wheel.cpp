// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/focus_wheel.h"

#include <QEvent>
#include <QWidget>

namespace kalvimbra {

namespace {

// Keeps the wheel from changing a control that lacks the focus. The filter marks the event ignored
// and returns true: the control never sees it, while Qt can still offer it to the parent, which
// may scroll.
class FiltreMolette : public QObject {
public:
    explicit FiltreMolette(QWidget* controle) : QObject(controle), controle_(controle) {}

    bool eventFilter(QObject* cible, QEvent* evenement) override {
        if (evenement->type() == QEvent::Wheel && !controle_->hasFocus()) {
            evenement->ignore();
            return true;
        }
        return QObject::eventFilter(cible, evenement);
    }

private:
    QWidget* controle_;
};

} // namespace

void MoletteSeulementAvecFocus(QWidget* controle) {
    // StrongFocus takes Tab and clicks but not the wheel. The filter is the control's child and is
    // deleted with it.
    controle->setFocusPolicy(Qt::StrongFocus);
    controle->installEventFilter(new FiltreMolette(controle));
}

} // namespace kalvimbra
