// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/labels.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextOption>

namespace kalvimbra {

// Draws and shortens label texts that are too long for their width. LabelNom paints its text
// itself, with a wrap mode that breaks inside a word when no word boundary fits. LabelLien keeps
// the full text aside and shows an elided copy, made again at each resize; a left click or a key
// press emits its clique signal.
void LabelNom::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    drawFrame(&peintre);
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    peintre.setFont(font());
    peintre.setPen(palette().color(foregroundRole()));
    peintre.drawText(QRectF(contentsRect()), text(), option);
}

LabelLien::LabelLien(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void LabelLien::definitTexteComplet(const QString& texte) {
    texteComplet_ = texte;
    // The width comes from the layout alone, never from the text.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    raccourcit();
}

void LabelLien::resizeEvent(QResizeEvent* evenement) {
    QLabel::resizeEvent(evenement);
    raccourcit();
}

// Starts from the full text each time, so a widened label gets its letters back. The full text is
// null until definitTexteComplet is given one, and a text set directly with setText is then left
// alone.
void LabelLien::raccourcit() {
    if (!texteComplet_.isNull())
        setText(fontMetrics().elidedText(texteComplet_, Qt::ElideMiddle, contentsRect().width()));
}

// Acts on release, and inside the label alone: dragging the pointer off before letting go cancels
// the click.
void LabelLien::mouseReleaseEvent(QMouseEvent* evenement) {
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        emit clique();
    QLabel::mouseReleaseEvent(evenement);
}

void LabelLien::keyPressEvent(QKeyEvent* evenement) {
    switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clique();
        return;
    default:
        QLabel::keyPressEvent(evenement);
    }
}

// A label draws no focus mark of its own: without one, a keyboard user would not see where the
// focus went.
void LabelLien::paintEvent(QPaintEvent* evenement) {
    QLabel::paintEvent(evenement);
    if (!hasFocus())
        return;
    QStylePainter peintre(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    peintre.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace kalvimbra
