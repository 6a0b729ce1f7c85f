#pragma once

#include "widgets/TImage.h"
#include "widgets/TText.h"

// A link of the program: a text, and a picture beside it that does the same.
// The text turns orange while a mouse button is held on either, dark blue
// again when it is released.
namespace Link {

// Hands the clicks and mouse buttons of the text and of the picture to the
// window's link handlers.
template <class Window>
void Connect(Window* window, TText* text, TImage* picture, void (Window::*click)(),
             void (Window::*down)(), void (Window::*up)())
{
    QObject::connect(text, &TText::clicked, window, click);
    QObject::connect(text, &TText::mouseDown, window, down);
    QObject::connect(text, &TText::mouseUp, window, up);
    QObject::connect(picture, &TImage::clicked, window, click);
    QObject::connect(picture, &TImage::mouseDown, window, down);
    QObject::connect(picture, &TImage::mouseUp, window, up);
}

void Down(TText* text);
void Up(TText* text);
// The text back at rest, then the command handed to the system (TMisc::Open);
// false when the system had no program for it.
bool Open(TText* text, const QString& command);

} // namespace Link
