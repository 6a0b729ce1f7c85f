#pragma once

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

// A picture or a text used as a button: the left button pressed on it, and
// released over it again, is a click. Other buttons pass on to the parent.
// The widget reports mouseDown, mouseUp and clicked, in that order.
class ClickState
{
public:
    enum class Release { Ignored, Up, Click };

    // False, with the event ignored, for any other button than the left one.
    bool press(QMouseEvent* event);
    Release release(QMouseEvent* event, const QRect& area);

    template <class Widget> void pressed(Widget* widget, QMouseEvent* event)
    {
        if (press(event))
            emit widget->mouseDown();
    }

    template <class Widget> void released(Widget* widget, QMouseEvent* event)
    {
        const Release done = release(event, widget->rect());
        if (done == Release::Ignored)
            return;
        emit widget->mouseUp();
        if (done == Release::Click)
            emit widget->clicked();
    }

    // A click that does not come from the mouse (a screen reader's press):
    // the same signals, in the same order, as a click with the mouse.
    template <class Widget> static void click(Widget* widget)
    {
        emit widget->mouseDown();
        emit widget->mouseUp();
        emit widget->clicked();
    }

private:
    bool m_pressed = false;
};

// A widget that serves as a button: Derived declares the signals mouseDown,
// mouseUp and clicked.
template <class Base, class Derived> class TClickable : public Base
{
public:
    using Base::Base;

    // True while a handler listens to its clicks: the widget is a button.
    bool reactsToClick() const
    {
        return this->isSignalConnected(QMetaMethod::fromSignal(&Derived::clicked));
    }
    // A click that does not come from the mouse, as ClickState::click.
    void click() { ClickState::click(self()); }

    // Reached by Tab, with the focus frame drawn round it while it has the
    // focus; Enter and Space then click it (KeyboardFocus).
    void setTabStop(bool on) { this->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus); }

protected:
    void paintFocusFrame()
    {
        if (!this->hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = this->rect();
        this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }

    void mousePressEvent(QMouseEvent* event) override { m_click.pressed(self(), event); }
    void mouseReleaseEvent(QMouseEvent* event) override { m_click.released(self(), event); }

private:
    Derived* self() { return static_cast<Derived*>(this); }

    ClickState m_click;
};
