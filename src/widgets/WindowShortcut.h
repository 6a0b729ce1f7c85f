#pragma once

#include <QKeySequence>

#include <functional>

class QWidget;

// A key combination that works anywhere in a window, even where the focused
// field has a binding of its own for it (Ctrl+E moves to the end of a line in
// an edit field): the window's command wins.
namespace WindowShortcut {

void Add(QWidget* window, const QKeySequence& keys, std::function<void()> command);

} // namespace WindowShortcut
