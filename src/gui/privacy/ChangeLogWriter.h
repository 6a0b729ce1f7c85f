#pragma once

#include "core/privacy/ChangeLog.h"

// Writing an event to the log of changes from a window: the event before the
// change, its completion after the change is on the disk. The first failure
// since the last success is told to the operator, once.
namespace ChangeLogWriter {

// Writes the event before its change is made; true when it was written. A
// failure is told only once the change is made (Made).
bool Write(ChangeLog::Kind kind, const QDate& day, const QString& before, const QString& after);
// The change of the event written last is made and on the disk: its
// completion follows, or, when the event could not be logged, the operator
// is told.
void Made(bool logged);
// Tells the operator when written is false, unless already told.
void Told(bool written);

} // namespace ChangeLogWriter
