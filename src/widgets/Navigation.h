#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

namespace Navigation {

// Leaving a screen: the target is shown first, then the source is hidden, so
// that exactly one screen is visible at any time.
void SwitchScreen(QWidget* source, QWidget* target);

// A dialog lives for one opening: created with its opener as owner, shown
// modally, destroyed when it closes; what it collected is taken, when it was
// accepted, before it goes. A dialog made with what it shows is handed over
// made.
template <class Dialog, class Accepted>
int OpenDialog(std::unique_ptr<Dialog> dialog, Accepted&& accepted)
{
    const int result = dialog->exec();
    if (result == QDialog::Accepted)
        accepted(*dialog);
    return result;
}

template <class Dialog, class Owner, class Setup, class Accepted>
int OpenDialog(Owner* owner, Setup&& setup, Accepted&& accepted)
{
    auto dialog = std::make_unique<Dialog>(owner);
    setup(*dialog);
    return OpenDialog(std::move(dialog), std::forward<Accepted>(accepted));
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

} // namespace Navigation
