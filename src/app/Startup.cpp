/*
 * Takes the lock before the register's files are touched, so a second copy leaves them alone.
 */
#include "Startup.h"

#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/ProgramLock.h"
#include "register/TodayRegister.h"

namespace Startup {

bool Begin(ProgramLock& lock)
{
    // Only this outcome ends the start; any other goes on.
    if (lock.Acquire() == ProgramLock::HeldElsewhere) {
        MsgBox::Show(QStringLiteral("Accolix è già in esecuzione da questa cartella."));
        return false;
    }
    TodayRegister::StartUp(Clock::today());
    return true;
}

} // namespace Startup
