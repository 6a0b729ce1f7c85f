#include "ListSearch.h"

#include "platform/MsgBox.h"
#include "platform/TListBox.h"
#include "platform/Text.h"
#include "register/LineMatch.h"

bool TListSearch::Contains(QStringView line, QStringView text)
{
    return LineMatch::Contains(line, text);
}

void TListSearch::Find(TListBox* list, const QString& text)
{
    const QStringList& lines = list->items();
    const int n = int(lines.size());
    if (n == 0) {
        MsgBox::Show(
            QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    if (list->itemIndex() < 0)
        list->setItemIndex(0);

    // Contains expects the text already in lower case.
    const QString t = Text::LowerAscii(text);
    int start = 0;
    bool found = false;
    if (t != m_remembered)
        found = Contains(lines[0], t);
    else
        start = list->itemIndex();

    // Every line is tested once; with a new text line 0, tested first, is
    // reached again as the last one.
    int i = start;
    // With matches at 2 and 5 of 8 lines and 2 selected, a repeat tests 3, 4, 5 and selects 5; the
    // next goes 6, 7, 0, 1, 2.
    while (!found) {
        if (++i > n - 1)
            i = 0;
        found = Contains(lines[i], t);
        // Checked after the test, so a sole match is found again.
        if (i == start)
            break;
    }

    list->setItemIndex(found ? i : -1);
    m_remembered = t;
}
