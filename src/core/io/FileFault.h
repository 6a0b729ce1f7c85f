#pragma once

#include <QString>

#include <functional>

// The file layer's seam: a test sets a hook that sees each call that changes
// a file before it runs, and can make it fail with a system error number of
// its choosing, or stop there. The program never sets one.
namespace FileFault {

// A write's path is the file written (a save's temporary file); a rename's is
// the name the file takes; a truncation cuts a file written at an offset
// where the new bytes end.
enum class Call { Write, Sync, Rename, FolderSync, Remove, Truncate };

// The error number the call is to fail with, or 0 to let it run.
using Hook = std::function<int(Call call, const QString& path)>;

// Sets the hook; an empty one removes it. Only while no other thread works
// on files.
void Set(Hook hook);

// What the hook says of this call: 0 when there is none.
int Check(Call call, const QString& path);

} // namespace FileFault
