/*
 * Paints the yellow highlight, fill first and border over it.
 */
#include "widgets/TPasswordHighlight.h"

#include "widgets/Look.h"

#include <QLinearGradient>
#include <QPainter>

TPasswordHighlight::TPasswordHighlight(QWidget* parent) : QWidget(parent) {}

void TPasswordHighlight::paintEvent(QPaintEvent*)
{
    const QColor yellow = Look::argb(0xFFFFFF00);
    QPainter painter(this);
    painter.fillRect(rect(), yellow);

    QLinearGradient border(rect().topLeft(), rect().bottomLeft());
    border.setColorAt(0, yellow);
    border.setColorAt(1, Look::argb(0xFFFFFFFF));
    QPen pen(QBrush(border), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The half-pixel inset keeps the 1-pixel pen inside: at 100 by 20 the outline runs from 0.5 to
    // 99.5 and 19.5.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
