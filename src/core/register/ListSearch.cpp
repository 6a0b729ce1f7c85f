#include "core/register/ListSearch.h"

#include "core/register/LineMatch.h"
#include "core/text/Text.h"

int ListSearch::Find(const QStringList& lines, int selected, const QString& text)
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
        found = LineMatch::Contains(lines[0], t);
    else
        start = selected;

    // Every line is tested once; with a new text line 0, tested first, is
    // reached again as the last one.
    int i = start;
    while (!found) {
        if (++i > n - 1)
            i = 0;
        found = LineMatch::Contains(lines[i], t);
        if (i == start)
            break;
    }
    m_remembered = t;
    return found ? i : -1;
}
