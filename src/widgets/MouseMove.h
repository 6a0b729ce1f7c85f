#pragma once

#include <functional>

class QWidget;

namespace MouseMove {

// Runs handler whenever the pointer moves over widget, buttons pressed or not.
// The move stops there and does not reach the widgets underneath.
void Connect(QWidget* widget, std::function<void()> handler);

// A widget without a handler of its own: the pointer moving over it reaches
// no handler of the widgets underneath either.
void Stop(QWidget* widget);

} // namespace MouseMove
