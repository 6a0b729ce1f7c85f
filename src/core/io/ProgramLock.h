#pragma once

#include <QLockFile>
#include <memory>

// One program at a time per program folder: two would each save their own
// copy of today's list, and the last to leave would win.
class ProgramLock
{
public:
    enum Result { Acquired, HeldElsewhere, Unavailable, NotAFile };

    static QString Path();

    // Takes the lock of the program folder; a lock left by a program that
    // was killed on this machine is taken over. Unavailable when the lock
    // cannot be made at all (a read-only medium): the program goes on.
    // NotAFile when something else than a file stands in the lock's place.
    Result Acquire();
    void Release();

private:
    std::unique_ptr<QLockFile> m_lock;
};
