#pragma once

#include <QString>
#include <functional>

class QLabel;
class TText;

// A count shown as a link in a window's title band: the title's font and
// colour, the pressed colour while the mouse button is down, and the label's
// right edge kept where it was designed whatever the width of its text.
namespace CountLabel {

// Sets the label up; the function returned shows a new text.
std::function<void(const QString&)> Attach(TText* label, const QLabel* title);

} // namespace CountLabel
