#pragma once

#include <QLineEdit>
#include <QList>

class QEvent;

// The events of a password field that its window handles: the focus coming
// and going (the highlight behind the field), a key released, and Enter,
// which goes no further than the window's handler. The window itself filters
// its fields' events, so that none reaches a handler once it is being
// destroyed.
namespace PasswordField {

enum class Event { Other, Enter, Exit, KeyUp, KeyDown };

Event Classify(const QEvent* event);

template <class Window> struct Field
{
    using Handler = void (Window::*)();
    QLineEdit* edit;
    Handler enter;
    Handler exit;
    Handler keyUp;
    Handler keyDown;
};

template <class Window> void Install(Window* window, const QList<Field<Window>>& fields)
{
    for (const Field<Window>& field : fields)
        field.edit->installEventFilter(window);
}

// Runs the window's handler for an event of one of its fields; true when the
// event is to go no further.
template <class Window>
bool Dispatch(Window* window, const QList<Field<Window>>& fields, const QObject* watched,
              const QEvent* event)
{
    for (const Field<Window>& field : fields) {
        if (watched != field.edit)
            continue;
        switch (Classify(event)) {
        case Event::Enter:
            (window->*field.enter)();
            break;
        case Event::Exit:
            (window->*field.exit)();
            break;
        case Event::KeyUp:
            (window->*field.keyUp)();
            break;
        case Event::KeyDown:
            (window->*field.keyDown)();
            return true;
        case Event::Other:
            break;
        }
    }
    return false;
}

} // namespace PasswordField
