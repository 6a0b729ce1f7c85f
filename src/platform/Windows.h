#pragma once

class QWidget;
class QSize;

namespace Windows {

// Fixed client size, a title bar without buttons.
void SetFixedLook(QWidget* window, const QSize& clientSize);
void CentreOnScreen(QWidget* window);
void CentreOn(QWidget* window, const QWidget* other);

} // namespace Windows
