/*
 * Small helpers that build fonts, recolour letters and paint gradients.
 */
#include "widgets/Look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace Look {

QFont font(const QString& family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    // The change is made on a copy of the widget's palette, so its other colours stay.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void paintVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top,
                           const QColor& bottom)
{
    // Both ends share the same x, so the colour varies with height alone: top at 0, bottom at 1.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

} // namespace Look
