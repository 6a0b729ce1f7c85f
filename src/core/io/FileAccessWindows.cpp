/*
 * Turns Windows file times and error codes into the forms the rest of the file layer uses.
 */
#include "core/io/FileAccessWindows.h"

#include <limits>
#include <qt_windows.h>

namespace FileAccess::Windows {

// The larger value is always the one subtracted from, as the ticks are unsigned. One second after
// 1970 is 10,000,000 ticks, giving 1,000,000,000; times too far off for a qint64 stop at
// MostTicks.
qint64 NsSince1970(quint32 high, quint32 low)
{
    // Ticks are taken to 1970 before they are scaled: scaled from 1601, every
    // date after 1893 would overflow.
    constexpr quint64 TicksTo1970 = 116444736000000000;
    constexpr quint64 MostTicks = quint64(std::numeric_limits<qint64>::max()) / 100;
    const quint64 ticks = (quint64(high) << 32) | low;
    if (ticks >= TicksTo1970)
        return qint64(qMin(ticks - TicksTo1970, MostTicks) * 100);
    return -qint64(qMin(TicksTo1970 - ticks, MostTicks) * 100);
}

QString LastReason()
{
    // Read before any other call, which could overwrite it.
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text),
        0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("system error %1").arg(error);
    if (text)
        LocalFree(text);
    return reason;
}

} // namespace FileAccess::Windows
