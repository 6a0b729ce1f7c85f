/*
 * Sets the frame of top-level windows and centres them by their outer frame, title bar included.
 */
#include "Windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Windows {

void SetFixedLook(QWidget* window, const QSize& clientSize)
{
    window->setFixedSize(clientSize);
    // Keeps just the window type and drops earlier hints; CustomizeWindowHint then turns off the
    // default buttons.
    Qt::WindowFlags flags = window->windowFlags() & Qt::WindowType_Mask;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Qt hides a visible window when its flags change, so this belongs before the showing.
    window->setWindowFlags(flags);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A 400 x 300 frame on a free area of 1920 x 1040 at 0,0 goes to 760,370.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void CentreOn(QWidget* window, const QWidget* other)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(other->frameGeometry().center());
    window->move(frame.topLeft());
}

} // namespace Windows
