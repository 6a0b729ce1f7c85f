/*
 * Sets the font, letter colour and scroll width of a list.
 */
#include "widgets/ListLineLook.h"

#include "widgets/Look.h"
#include "widgets/TListBox.h"

namespace ListLineLook {

void Apply(TListBox* list)
{
    QFont font = Look::font(QStringLiteral("Courier New"), 13);
    // The hint and the fixed pitch steer the choice of a substitute when the family is missing.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    list->setFont(font);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, Look::argb(0xFF000000));
    list->setPalette(palette);
}

void ShowWide(TListBox* list)
{
    list->setItemWidth(ItemWidth);
    list->setShowScrollBars(true);
}

} // namespace ListLineLook
