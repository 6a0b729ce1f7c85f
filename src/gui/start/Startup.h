#pragma once

#include "core/io/ProgramLock.h"
#include "core/register/TodayRegister.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Startup {

// What runs before any window, on any thread: the lock of the program
// folder, then, once it is held, the clean-up and restore of the files of
// earlier runs.
struct Prepared
{
    ProgramLock::Result locked = ProgramLock::Unavailable;
    QList<TodayRegister::Damaged> damaged;
};
Prepared Prepare(ProgramLock& lock);

// On the window thread, once prepared. False when the program must end:
// another Accolix runs from this folder, or the lock cannot be used; this one
// has said so.
bool Begin(const Prepared& prepared);
// Both, one after the other.
bool Begin(ProgramLock& lock);

// What the start found that the operator must hear of, said once after the
// login.
void ShowNotices();

QString DamagedJournalText(const QDate& day, const QString& keptPath);

} // namespace Startup
