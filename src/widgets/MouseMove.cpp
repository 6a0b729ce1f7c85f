/*
 * Reports pointer moves through an event filter, or keeps them from the widgets underneath.
 */
#include "widgets/MouseMove.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Belongs to the watched widget as its child, so it goes when the widget does.
class Watcher : public QObject
{
public:
    Watcher(QObject* parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler))
    {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseMove)
            return false;
        m_handler();
        auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() != Qt::NoButton)
            return false; // dragging still selects in lists
        // Stopping the event in the filter is not enough: Qt offers an unaccepted mouse move to
        // the parent widget as well.
        move->accept();
        return true;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

namespace MouseMove {

void Connect(QWidget* widget, std::function<void()> handler)
{
    auto* watcher = new Watcher(widget, std::move(handler));
    // Without tracking, Qt sends moves only while a button is held.
    widget->setMouseTracking(true);
    widget->installEventFilter(watcher);
    // A scroll area receives the mouse on its viewport, so that is watched too.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(watcher);
    }
}

void Stop(QWidget* widget)
{
    widget->setAttribute(Qt::WA_NoMousePropagation);
}

} // namespace MouseMove
