#pragma once

class QWidget;
class QSize;

namespace Windows {

// Fixed client size, a title bar without buttons.
void SetFixedLook(QWidget* window, const QSize& clientSize);
void CentreOnScreen(QWidget* window);
void CentreOn(QWidget* window, const QWidget* other);
// Centres a window that is being shown on the screen, or on another window,
// and once more as soon as the window manager has put its frame around it, so
// that the frame is centred at the first showing as at every later one.
void CentreAtShowing(QWidget* window, const QWidget* other = nullptr);

} // namespace Windows
