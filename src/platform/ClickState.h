#pragma once

class QMouseEvent;
class QRect;

// A picture or a text used as a button: the left button pressed on it, and
// released over it again, is a click. Other buttons pass on to the parent.
class ClickState
{
public:
    enum class Release { Ignored, Up, Click };

    // False, with the event ignored, for any other button than the left one.
    bool press(QMouseEvent* event);
    Release release(QMouseEvent* event, const QRect& area);

private:
    bool m_pressed = false;
};
