#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;
class QPainter;

namespace Look {

// Colours are written 0xAARRGGBB.
inline QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

// A font whose size is given in pixels, as every size of the windows is.
QFont font(const QString& family, int pixelSize, bool bold = false);

// The colour of a label's or a text's letters.
void setTextColor(QWidget* widget, const QColor& color);

void paintVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top,
                           const QColor& bottom);

} // namespace Look
