#pragma once

#include "privacy/ChangeLog.h"

// Writing an event to the log of changes from a window: the first failure
// since the last success is told to the operator, once.
namespace ChangeRecord {

bool Write(ChangeLog::Kind kind, const QDate& day, const QString& before, const QString& after);
// Records a line changed in the exit window when its entry data changed.
void EntryChanged(const QString& before, const QString& after);
// Tells the operator when written is false, unless already told.
void Told(bool written);

} // namespace ChangeRecord
