#pragma once

#include <QString>
#include <QStringView>

// The matching rule of every search over visit lines.
namespace LineMatch {

// Whether line holds text, comparing the letters A to Z without regard to
// case; text must already be lower-cased that way. An empty text is in no line.
bool Contains(QStringView line, QStringView text);

// Every letter of text in its small form, accents kept: "È" gives "è", and
// "E" gives "e", never "è".
QString Fold(QStringView text);

// Whether line holds text comparing every letter without regard to case;
// text must already be folded. An empty text is in no line.
bool ContainsFolded(QStringView line, QStringView text);

} // namespace LineMatch
