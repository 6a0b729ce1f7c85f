#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <utility>

namespace Nav {

// Leaving a screen: the target is shown first, then the source is hidden, so
// that exactly one screen is visible at any time.
void SwitchScreen(QWidget* source, QWidget* target);

// A dialog lives for one opening: created with its opener as owner, shown
// modally, destroyed when it closes; what it collected is taken, when it was
// accepted, before it goes.
template <class Dialog, class Owner, class Setup, class Accepted>
int OpenDialog(Owner* owner, Setup&& setup, Accepted&& accepted)
{
    auto* dialog = new Dialog(owner);
    setup(*dialog);
    const int result = dialog->exec();
    if (result == QDialog::Accepted)
        accepted(*dialog);
    delete dialog;
    return result;
}

template <class Dialog, class Owner, class Setup> int OpenDialog(Owner* owner, Setup&& setup)
{
    return OpenDialog<Dialog>(owner, std::forward<Setup>(setup), [](Dialog&) {});
}

template <class Dialog, class Owner> int OpenDialog(Owner* owner)
{
    return OpenDialog<Dialog>(owner, [](Dialog&) {});
}

// Ends the program: the event loop stops, no window's close handler runs.
void Terminate();
void setTerminateForTests(std::function<void()> terminate);

} // namespace Nav
