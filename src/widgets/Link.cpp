/*
 * Colours a link's text while it is pressed, and restores the resting colour before its command is
 * handed over.
 */
#include "widgets/Link.h"

#include "widgets/OpenURL.h"

namespace Link {

void Down(TText* text)
{
    text->setColor(TText::LinkPressed());
}

void Up(TText* text)
{
    text->setColor(TText::LinkNormal());
}

bool Open(TText* text, const QString& command)
{
    Up(text);
    return TMisc::Open(command);
}

} // namespace Link
