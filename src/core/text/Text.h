#pragma once

#include <QString>

// The text rules of the whole program: trimming removes every character up to
// U+0020 from both ends; case changes touch the ASCII letters only.
namespace Text {

QString Trim(QStringView text);
QString UpperAscii(QStringView text);
QString LowerAscii(QStringView text);

} // namespace Text
