/*
 * Hands fixed look and centring to Windows and paints the gradient over the whole window.
 */
#include "widgets/TWindow.h"

#include "widgets/Look.h"
#include "widgets/Windows.h"

#include <QPainter>
#include <QWidget>

namespace WindowBase {

void SetFixedLook(QWidget* window, const QSize& clientSize)
{
    Windows::SetFixedLook(window, clientSize);
}

void CentreAtShowing(QWidget* window, const QWidget* other)
{
    Windows::CentreAtShowing(window, other);
}

void PaintGradient(QWidget* window, const QColor& top, const QColor& bottom)
{
    // Opens a painter on the window itself, so call it only from that window's paint event.
    QPainter painter(window);
    Look::paintVerticalGradient(painter, window->rect(), top, bottom);
}

} // namespace WindowBase
