/*
 * Paints a rectangle from four stored properties; each setter stores its value and schedules a
 * repaint, so several changes in a row can share one.
 */
#include "widgets/TRectangle.h"

#include "widgets/Look.h"

#include <QPainter>

TRectangle::TRectangle(QWidget* parent) : QWidget(parent) {}

void TRectangle::setFillColor(const QColor& c)
{
    m_fill = c;
    update();
}

void TRectangle::setGradientBottom(const QColor& c)
{
    m_gradientBottom = c;
    update();
}

void TRectangle::setStrokeColor(const QColor& c)
{
    m_stroke = c;
    update();
}

void TRectangle::setStrokeThickness(int thickness)
{
    m_thickness = thickness;
    update();
}

void TRectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A default-constructed QColor is invalid, so the fill stays flat until a bottom colour is
    // set, and likewise no border appears without a stroke colour.
    if (m_gradientBottom.isValid())
        Look::paintVerticalGradient(painter, rect(), m_fill, m_gradientBottom);
    else
        painter.fillRect(rect(), m_fill);
    if (m_stroke.isValid() && m_thickness > 0) {
        QPen pen(m_stroke);
        pen.setWidth(m_thickness);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path: with thickness 3 the path lies 1.5 inside and the stroke
        // covers 0 to 3.
        const qreal half = m_thickness / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}
