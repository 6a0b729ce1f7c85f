#include "ListSearch.h"

#include "platform/Text.h"

namespace {

inline char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
}

} // namespace

bool TListSearch::Contains(QStringView line, QStringView text)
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

int TListSearch::Find(const QStringList& lines, int selected, const QString& text)
{
    const int n = int(lines.size());
    if (n == 0)
        return -1;
    if (selected < 0 || selected >= n)
        selected = 0;

    const QString t = Text::LowerAscii(text);
    int start = 0;
    bool found = false;
    if (t != m_remembered)
        found = Contains(lines[0], t);
    else
        start = selected;

    // Every line is tested once; with a new text line 0, tested first, is
    // reached again as the last one.
    int i = start;
    while (!found) {
        if (++i > n - 1)
            i = 0;
        found = Contains(lines[i], t);
        if (i == start)
            break;
    }
    m_remembered = t;
    return found ? i : -1;
}
