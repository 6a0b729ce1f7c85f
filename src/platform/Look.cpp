/*
 * Builds fonts sized in pixels, so that text does not grow with the screen's logical DPI, and
 * fills rectangles with a gradient running from top to bottom.
 */
#include "Look.h"

#include <QLinearGradient>
#include <QPainter>

namespace Look {

QFont font(const QString& family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void paintVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top,
                           const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

} // namespace Look
