#pragma once

#include "core/io/ProgramLock.h"

#include <QDate>
#include <QString>

namespace Startup {

// What runs before any window: the lock of the program folder. False when
// the program must end: another Accolix runs from this folder, or the lock
// cannot be used; this one has said so.
bool Begin(ProgramLock& lock);
// The same, with the lock already asked for.
bool Begin(ProgramLock::Result locked);

// The clean-up and restore of the files of earlier runs, with the folder
// locked: before any window but the login window, which reads and writes
// no visit.
void TidyEarlierRuns();

// What the start found that the operator must hear of, said once after the
// login.
void ShowNotices();

QString DamagedJournalText(const QDate& day, const QString& keptPath);

} // namespace Startup
