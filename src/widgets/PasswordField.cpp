/*
 * Sorts a field's raw events into the few kinds its window acts on.
 */
#include "widgets/PasswordField.h"

#include <QEvent>
#include <QKeyEvent>

namespace PasswordField {

Event Classify(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        return Event::Enter;
    case QEvent::FocusOut:
        return Event::Exit;
    case QEvent::KeyRelease:
        return Event::KeyUp;
    case QEvent::KeyPress: {
        // The main Return key and the keypad's Enter count alike; releasing either is a KeyUp like
        // that of other keys.
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter ? Event::KeyDown : Event::Other;
    }
    default:
        return Event::Other;
    }
}

} // namespace PasswordField
