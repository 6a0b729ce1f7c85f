/*
 * Runs one search step over a list, from the selected line to the line the search returns.
 */
#include "widgets/ListSearchCommand.h"

#include "core/register/ListSearch.h"
#include "widgets/MsgBox.h"
#include "widgets/TListBox.h"

namespace ListSearchCommand {

void Press(ListSearch& search, TListBox* list, const QString& text)
{
    if (list->count() == 0) {
        MsgBox::Show(
            QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    if (list->itemIndex() < 0)
        list->setItemIndex(0);
    list->setItemIndex(search.Find(list->items(), list->itemIndex(), text));
}

} // namespace ListSearchCommand
