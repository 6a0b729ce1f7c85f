#include "TText.h"

#include "Look.h"

#include <QMouseEvent>

TText::TText(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

QColor TText::color() const
{
    return palette().color(QPalette::WindowText);
}

void TText::setColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor TText::LinkNormal()
{
    return Look::argb(0xFF00008B);
}

QColor TText::LinkPressed()
{
    return Look::argb(0xFFFFA500);
}

void TText::setLinkLook()
{
    QFont f = Look::font(QStringLiteral("Tahoma"), 14);
    f.setUnderline(true);
    setFont(f);
    setColor(LinkNormal());
    adjustSize();
}

void TText::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    emit mouseDown();
}

void TText::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool wasPressed = std::exchange(m_pressed, false);
    emit mouseUp();
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}
