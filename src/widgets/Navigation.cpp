/*
 * Swaps the visible screen and ends the event loop, unless a replacement function is set for
 * ending.
 */
#include "widgets/Navigation.h"

#include <QCoreApplication>

namespace {
std::function<void()>& terminateSeam()
{
    static std::function<void()> f;
    return f;
}
} // namespace

namespace Navigation {

void SwitchScreen(QWidget* source, QWidget* target)
{
    if (target)
        target->show();
    // A screen that is its own target stays visible, and a null source or target is skipped.
    if (source && source != target)
        source->hide();
}

void Terminate()
{
    if (terminateSeam()) {
        terminateSeam()();
        return;
    }
    QCoreApplication::exit(0);
}

void setTerminateForTests(std::function<void()> terminate)
{
    terminateSeam() = std::move(terminate);
}

} // namespace Navigation
