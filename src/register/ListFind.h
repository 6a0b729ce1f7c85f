#pragma once

#include <QString>

class TListBox;
class TListSearch;

namespace ListFind {

// One press of "Trova" over a list window's list: selects the line found or
// nothing; an empty list is told with a message.
void Press(TListSearch& search, TListBox* list, const QString& text);

} // namespace ListFind
