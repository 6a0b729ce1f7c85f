/*
 * Shows a line of plain text that can act as a link. Mouse events go through m_click, whose
 * answers decide which signals are sent; click() sends the same signals without a mouse.
 */
#include "TText.h"

#include "Accessibility.h"
#include "Look.h"

#include <QMetaMethod>
#include <QMouseEvent>

TText::TText(QWidget* parent) : QLabel(parent)
{
    Accessibility::InstallFactory();
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    // Markup characters in the text are shown as they are, not interpreted.
    setTextFormat(Qt::PlainText);
}

QColor TText::color() const
{
    return palette().color(QPalette::WindowText);
}

void TText::setColor(const QColor& color)
{
    // Changes a copy of the palette, so the other colour roles keep their values.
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
    // The new font changes the size the text needs, so this comes after setFont.
    adjustSize();
}

void TText::mousePressEvent(QMouseEvent* event)
{
    if (m_click.press(event))
        emit mouseDown();
}

void TText::mouseReleaseEvent(QMouseEvent* event)
{
    const ClickState::Release release = m_click.release(event, rect());
    if (release == ClickState::Release::Ignored)
        return;
    // mouseUp goes out for a release that is no click too, and before clicked.
    emit mouseUp();
    if (release == ClickState::Release::Click)
        emit clicked();
}

bool TText::reactsToClick() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TText::clicked));
}

void TText::click()
{
    emit mouseDown();
    emit mouseUp();
    emit clicked();
}
