#include "widgets/KeyboardFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // The style draws the focus frame only in windows where the keyboard
            // moved the focus; here the program moves it as the keyboard would.
            if (auto* widget = qobject_cast<QWidget*>(watched))
                if (QWidget* window = widget->window();
                    !window->testAttribute(Qt::WA_KeyboardFocusChange))
                    window->setAttribute(Qt::WA_KeyboardFocusChange);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                return press(watched, key->isAutoRepeat());
            // A button takes Space itself; a picture or a text does as a button.
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
                !qobject_cast<QAbstractButton*>(watched))
                return press(watched, key->isAutoRepeat());
        }
        return false;
    }

private:
    // Qt's own dialogs press their auto-default buttons themselves.
    static bool press(QObject* watched, bool repeated)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isEnabled())
            return false;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->autoDefault())
                return false;
            if (!repeated)
                button->click();
            return true;
        }
        // A clickable picture or text: a widget with a clicked() signal.
        if (widget->metaObject()->indexOfSignal("clicked()") < 0 ||
            qobject_cast<QAbstractButton*>(widget))
            return false;
        if (!repeated)
            QMetaObject::invokeMethod(widget, "clicked");
        return true;
    }
};

} // namespace

namespace KeyboardFocus {

void Install()
{
    static Filter* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace KeyboardFocus
