#include "widgets/Windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The window with its frame, as far as the window manager has told it.
QRect frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? window->geometry().marginsAdded(handle->frameMargins())
                  : window->frameGeometry();
}

// QWidget::move() may still take the frame for absent when it has just come.
void moveFrameTo(QWidget* window, const QPoint& topLeft)
{
    const QRect frame = frameOf(window);
    const QPoint offset = window->geometry().topLeft() - frame.topLeft();
    window->setGeometry(QRect(topLeft + offset, window->size()));
}

// Centres the window again once its frame is known, then goes away.
class Recentre : public QObject
{
public:
    Recentre(QWidget* window, const QWidget* other)
        : QObject(window), m_window(window), m_other(other)
    {
        setObjectName(QStringLiteral("recentre"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            finish();
        } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                   event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate) {
            if (frameOf(m_window) != m_window->geometry()) {
                finish();
                if (m_other)
                    Windows::CentreOn(m_window, m_other);
                else
                    Windows::CentreOnScreen(m_window);
            }
        }
        return false;
    }

private:
    void finish()
    {
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    QPointer<const QWidget> m_other;
};

// Some window managers (Openbox) offer to minimise every window whatever its
// hints say; a window without title-bar buttons comes straight back.
class NoMinimise : public QObject
{
public:
    explicit NoMinimise(QWidget* window) : QObject(window)
    {
        setObjectName(QStringLiteral("noMinimise"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isMinimized())
                QMetaObject::invokeMethod(
                    window,
                    [window] {
                        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                        window->activateWindow();
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

namespace Windows {

void SetFixedLook(QWidget* window, const QSize& clientSize)
{
    window->setFixedSize(clientSize);
    Qt::WindowFlags flags = window->windowFlags() & Qt::WindowType_Mask;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    window->setWindowFlags(flags);
    // With these flags Qt's X11 plugin asks, through the Motif hints, for a
    // title without buttons, which Openbox reads for the frame as a whole
    // only: a dialog or a plain window it still lets minimise and fill the
    // screen. A toolbar it draws with a title alone (its close button
    // excepted) and lets neither. The type is read when the window is first
    // mapped, so the native window is made now to carry it.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        window->winId();
        window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    }
    if (!window->findChild<QObject*>(QStringLiteral("noMinimise"), Qt::FindDirectChildrenOnly))
        new NoMinimise(window);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameOf(window);
    frame.moveCenter(screen->availableGeometry().center());
    moveFrameTo(window, frame.topLeft());
}

void CentreOn(QWidget* window, const QWidget* other)
{
    QRect frame = frameOf(window);
    frame.moveCenter(frameOf(other).center());
    moveFrameTo(window, frame.topLeft());
}

void CentreAtShowing(QWidget* window, const QWidget* other)
{
    if (other)
        CentreOn(window, other);
    else
        CentreOnScreen(window);
    if (frameOf(window) == window->geometry() &&
        !window->findChild<QObject*>(QStringLiteral("recentre"), Qt::FindDirectChildrenOnly))
        new Recentre(window, other);
}

} // namespace Windows
