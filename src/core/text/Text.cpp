/*
 * Trims and changes case by comparing code units, so accented letters keep their case and a
 * no-break space (U+00A0) stays.
 */
#include "core/text/Text.h"

namespace Text {

QString Trim(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    // Stopping at begin gives blank text a length of 0, never a negative one.
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString UpperAscii(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 0x20);
    return result;
}

QString LowerAscii(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 0x20);
    return result;
}

} // namespace Text
