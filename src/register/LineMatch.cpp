#include "LineMatch.h"

namespace {

inline char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
}

} // namespace

namespace LineMatch {

bool Contains(QStringView line, QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > line.size())
        return false;
    // Compared in place: a lower-cased copy of every line on every press would
    // cost more than the comparison itself on a long register.
    const char16_t* hay = line.utf16();
    const char16_t* needle = text.utf16();
    const char16_t first = needle[0];
    const char16_t firstUpper = first >= u'a' && first <= u'z' ? char16_t(first - 0x20) : first;
    const qsizetype last = line.size() - n;
    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t c = hay[i];
        if (c != first && c != firstUpper)
            continue;
        qsizetype k = 1;
        while (k < n && lowerAscii(hay[i + k]) == needle[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace LineMatch
