/*
 * Takes a QLockFile in the program's folder and holds it for as long as m_lock keeps the object.
 * Acquire looks at what stands at the path, then asks the fault seam, then tries the lock; a
 * refusal is logged and told apart by its Result.
 */
#include "core/io/ProgramLock.h"

#include "core/io/FileAccess.h"
#include "core/io/FileFault.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"

#include <cerrno>

QString ProgramLock::Path()
{
    return ProgramFolder::path() + QStringLiteral("Accolix.lock");
}

ProgramLock::Result ProgramLock::Acquire()
{
    // Never opened unless it is a plain file: a pipe would hold the start.
    if (FileAccess::KindOf(Path()) == FileAccess::Kind::Other) {
        Log::Failure(QStringLiteral("Cannot use the lock"), Path(),
                     QStringLiteral("not a regular file"));
        return NotAFile;
    }
    if (const int fault = FileFault::Check(FileFault::Call::Lock, Path())) {
        // Both errors mean held by another; a fault such as EROFS means that no lock can be made.
        const bool held = fault == EAGAIN || fault == EWOULDBLOCK;
        Log::Failure(held ? QStringLiteral("Already running from this folder:")
                          : QStringLiteral("Cannot make the lock"),
                     Path(), Log::SystemReason(fault));
        return held ? HeldElsewhere : Unavailable;
    }
    m_lock = std::make_unique<QLockFile>(Path());
    // A lock is stale only when its program is gone, however old it is.
    m_lock->setStaleLockTime(0);
    // 0 means no waiting: a lock held elsewhere is answered at once.
    if (m_lock->tryLock(0))
        return Acquired;
    // Read before reset destroys the lock object that knows it.
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error == QLockFile::LockFailedError) {
        Log::Failure(QStringLiteral("Already running from this folder:"), Path(),
                     QStringLiteral("the lock is held"));
        return HeldElsewhere;
    }
    Log::Failure(QStringLiteral("Cannot make the lock"), Path(),
                 error == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                     : QStringLiteral("unknown error"));
    return Unavailable;
}

void ProgramLock::Release()
{
    // The destructor of QLockFile unlocks; without a lock this does nothing.
    m_lock.reset();
}
