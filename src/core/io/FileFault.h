#pragma once

#include <QString>

#include <functional>

// The file layer's seam: a test sets a hook that sees each call of the file
// layer to the system before it runs, and can make it fail with a system
// error number of its choosing, or stop there; or it plans that the n-th call
// of a kind fails. The program never sets either.
namespace FileFault {

// A write's path is the file written (a save's temporary file); a rename's is
// the name the file takes; a truncation cuts a file written at an offset
// where the new bytes end; a folder sync's is the file whose folder is
// synced. Those up to Truncate change a file; those after only look at one,
// or open, close or lock it.
enum class Call {
    Write,
    Sync,
    Rename,
    FolderSync,
    Remove,
    Truncate,
    Open,
    Read,
    Stat,
    Close,
    Permissions,
    Lock
};

// Whether the call changes what is on the disk.
bool Changes(Call call);

// The error number the call is to fail with, or 0 to let it run.
using Hook = std::function<int(Call call, const QString& path)>;

// Sets the hook; an empty one removes it. Only while no other thread works
// on files.
void Set(Hook hook);

// Makes the n-th call of the kind from now on (1: the next) fail with the
// error number; the calls of the kind before and after it run. The plans
// come before the hook, and last until Clear. Only while no other thread
// works on files.
void FailNth(Call call, int n, int error);
// Removes the plans and starts the counts again.
void Clear();
// How many calls of the kind came since the last Clear.
int Seen(Call call);

// The plans of a test, removed when it goes out of scope.
class Plan
{
public:
    Plan() { Clear(); }
    ~Plan() { Clear(); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    Plan& failNth(Call call, int n, int error)
    {
        FailNth(call, n, error);
        return *this;
    }
    int seen(Call call) const { return Seen(call); }
};

// What the plans, then the hook, say of this call: 0 to let it run.
int Check(Call call, const QString& path);

} // namespace FileFault
