/*
 * Pairs a left press with the next left release, which clears the flag, so one press gives at most
 * one click.
 */
#include "widgets/ClickState.h"

#include <QMouseEvent>
#include <QRect>

bool ClickState::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    m_pressed = true;
    return true;
}

ClickState::Release ClickState::release(QMouseEvent* event, const QRect& area)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return Release::Ignored;
    }
    const bool wasPressed = std::exchange(m_pressed, false);
    // A release outside area still ends the press, as Up.
    return wasPressed && area.contains(event->position().toPoint()) ? Release::Click : Release::Up;
}
