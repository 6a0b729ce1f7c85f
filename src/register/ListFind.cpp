/*
 * Handles one search press on a list box and makes the result its selection.
 */
#include "ListFind.h"

#include "platform/MsgBox.h"
#include "platform/TListBox.h"
#include "register/ListSearch.h"

namespace ListFind {

void Press(TListSearch& search, TListBox* list, const QString& text)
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

} // namespace ListFind
