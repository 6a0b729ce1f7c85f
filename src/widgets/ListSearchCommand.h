#pragma once

#include <QString>

class TListBox;
class ListSearch;

namespace ListSearchCommand {

// One press of "Trova" over a list window's list: selects the line found or
// nothing; an empty list is told with a message.
void Press(ListSearch& search, TListBox* list, const QString& text);

} // namespace ListSearchCommand
