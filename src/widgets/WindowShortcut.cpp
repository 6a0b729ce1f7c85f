#include "widgets/WindowShortcut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace {

// Keeps a field of the window from claiming the keys: a field that accepts
// the override event gets them as typing and the shortcut never fires.
class ShortcutGuard : public QObject
{
public:
    ShortcutGuard(QShortcut* shortcut, QWidget* window)
        : QObject(shortcut), m_shortcut(shortcut), m_window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !m_shortcut->isEnabled())
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) != m_shortcut->key())
            return false;
        event->ignore();
        return true;
    }

private:
    QShortcut* m_shortcut;
    QWidget* m_window;
};

} // namespace

namespace WindowShortcut {

void Add(QWidget* window, const QKeySequence& keys, std::function<void()> command)
{
    auto* shortcut = new QShortcut(keys, window);
    new ShortcutGuard(shortcut, window);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(command));
}

} // namespace WindowShortcut
