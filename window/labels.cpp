#include "window/labels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

namespace kalvimbra {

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
}

void LabelLien::mouseReleaseEvent(QMouseEvent* evenement) {
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        emit clique();
    QLabel::mouseReleaseEvent(evenement);
}

} // namespace kalvimbra
