#pragma once

#include <QString>

// What the Windows side of the file layer (FilePrimitivesWindows.cpp) needs
// of the system besides its calls.
namespace FileAccess::Windows {

// A FILETIME (100-nanosecond ticks since 1601, in two halves) as
// nanoseconds since 1970, as the modification times of POSIX systems read.
qint64 NsSince1970(quint32 high, quint32 low);

// The system's text for the calling thread's last error.
QString LastReason();

} // namespace FileAccess::Windows
