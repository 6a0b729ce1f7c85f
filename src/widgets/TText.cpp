/*
 * Shows a single line of plain text whose colour lives in the palette, so color and setColor keep
 * no copy of their own.
 */
#include "widgets/TText.h"

#include "widgets/Accessibility.h"
#include "widgets/Look.h"

TText::TText(QWidget* parent) : TClickable(parent)
{
    Accessibility::InstallFactory();
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void TText::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Drawn after the label's own painting, so that the frame lies over it.
    paintFocusFrame();
}

QColor TText::color() const
{
    return palette().color(QPalette::WindowText);
}

void TText::setColor(const QColor& color)
{
    Look::setTextColor(this, color);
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
    // Comes last because the size depends on the font just set.
    adjustSize();
}
