#pragma once

#include <QSize>

class TDialog;

// The look the settings' dialogs share with the login window: fixed size,
// steel blue to white behind the controls, Verdana in pixels, buttons with
// the hand pointer that Enter never presses by itself.
namespace DialogLook {

void Dress(TDialog* dialog, const QSize& clientSize);

} // namespace DialogLook
