#pragma once

#include <QColor>
#include <QShowEvent>

class QWidget;

// The work of TWindow that needs no template.
namespace WindowBase {
void SetFixedLook(QWidget* window, const QSize& clientSize);
void CentreAtShowing(QWidget* window, const QWidget* other);
void PaintGradient(QWidget* window, const QColor& top, const QColor& bottom);
} // namespace WindowBase

// What screens and dialogs have in common: a vertical gradient behind the
// controls, centring when shown, and FormShow at every showing that does not
// come from the window system.
template <class Base> class TWindow : public Base
{
public:
    using Base::Base;

    void setBackgroundGradient(const QColor& top, const QColor& bottom)
    {
        m_top = top;
        m_bottom = bottom;
        this->update();
    }

    // A window of fixed client size with a title bar but no title-bar
    // buttons, centred whenever it is shown.
    void setFixedLook(const QSize& clientSize)
    {
        WindowBase::SetFixedLook(this, clientSize);
        m_centred = true;
    }

protected:
    virtual void FormShow() {}
    // The window to centre on; none is the screen.
    virtual const QWidget* centreOn() const { return nullptr; }
    void setCentred(bool centred) { m_centred = centred; }

    void showEvent(QShowEvent* event) override
    {
        if (m_centred && !event->spontaneous())
            WindowBase::CentreAtShowing(this, centreOn());
        Base::showEvent(event);
        if (!event->spontaneous())
            FormShow();
    }

    void paintEvent(QPaintEvent*) override { WindowBase::PaintGradient(this, m_top, m_bottom); }

private:
    QColor m_top = Qt::white;
    QColor m_bottom = Qt::white;
    bool m_centred = false;
};
