#pragma once

#include <QStringView>

// The matching rule of every search over visit lines.
namespace LineMatch {

// Whether line holds text, comparing the letters A to Z without regard to
// case; text must already be lower-cased that way. An empty text is in no line.
bool Contains(QStringView line, QStringView text);

} // namespace LineMatch
