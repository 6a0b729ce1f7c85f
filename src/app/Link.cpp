/*
 * Recolours a link text while it is pressed, and restores it before opening its command.
 */
#include "Link.h"

#include "app/OpenURL.h"

namespace Link {

void Down(TText* text)
{
    text->setColor(TText::LinkPressed());
}

void Up(TText* text)
{
    text->setColor(TText::LinkNormal());
}

void Open(TText* text, const QString& command)
{
    Up(text);
    TMisc::Open(command);
}

} // namespace Link
