#include "core/io/FileAccessWindows.h"

#include "core/io/FileFault.h"
#include "core/io/Log.h"

#include <QDir>
#include <limits>
#include <qt_windows.h>

namespace {

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

qint64 combined(DWORD high, DWORD low)
{
    return (qint64(high) << 32) | qint64(low);
}

} // namespace

namespace FileAccess::Windows {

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

bool File::Open(const QString& path, Windows::Open how, QString* reason)
{
    Close();
    m_missing = false;
    m_path = path;
    const DWORD access = how == Windows::Open::Read ? GENERIC_READ : GENERIC_WRITE;
    const DWORD disposition = how == Windows::Open::CreateAlways ? CREATE_ALWAYS : OPEN_EXISTING;
    // Shared for deleting and renaming too, as a POSIX file is: the program's
    // own moves aside must not fail because a reader has the file open.
    const HANDLE handle = CreateFileW(
        native(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        m_missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        setReason(reason, LastReason());
        return false;
    }
    m_handle = handle;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
        Close();
        setReason(reason, QStringLiteral("not a regular file"));
        return false;
    }
    return true;
}

bool File::Close(QString* reason)
{
    if (!m_handle)
        return true;
    const bool closed = CloseHandle(m_handle);
    m_handle = nullptr;
    if (!closed)
        setReason(reason, LastReason());
    return closed;
}

bool File::Measure(qint64* size, qint64* modifiedNs, QString* reason) const
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_handle, &info)) {
        setReason(reason, LastReason());
        return false;
    }
    *size = combined(info.nFileSizeHigh, info.nFileSizeLow);
    *modifiedNs =
        NsSince1970(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    return true;
}

qint64 File::Read(char* into, qint64 room, QString* reason)
{
    DWORD done = 0;
    const DWORD ask = DWORD(qMin<qint64>(room, 1 << 30));
    if (!ReadFile(m_handle, into, ask, &done, nullptr)) {
        setReason(reason, LastReason());
        return -1;
    }
    return qint64(done);
}

bool File::WriteAllAndFlush(QByteArrayView bytes, qint64 at, QString* reason)
{
    if (const int fault = FileFault::Check(FileFault::Call::Write, m_path)) {
        setReason(reason, Log::SystemReason(fault));
        return false;
    }
    if (at >= 0) {
        LARGE_INTEGER offset;
        offset.QuadPart = at;
        if (!SetFilePointerEx(m_handle, offset, nullptr, FILE_BEGIN)) {
            setReason(reason, LastReason());
            return false;
        }
    }
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD ask = DWORD(qMin<qsizetype>(left, 1 << 30));
        if (!WriteFile(m_handle, data, ask, &written, nullptr)) {
            setReason(reason, LastReason());
            return false;
        }
        if (written == 0) {
            setReason(reason, QStringLiteral("nothing could be written"));
            return false;
        }
        data += written;
        left -= written;
    }
    // A file that held more past the offset (the bytes of a write that failed
    // before this one) ends where this one does.
    if (at >= 0) {
        if (const int fault = FileFault::Check(FileFault::Call::Truncate, m_path)) {
            setReason(reason, Log::SystemReason(fault));
            return false;
        }
        if (!SetEndOfFile(m_handle)) {
            setReason(reason, LastReason());
            return false;
        }
    }
    if (const int fault = FileFault::Check(FileFault::Call::Sync, m_path)) {
        setReason(reason, Log::SystemReason(fault));
        return false;
    }
    if (!FlushFileBuffers(m_handle)) {
        setReason(reason, LastReason());
        return false;
    }
    return true;
}

bool ReplaceWith(const QString& temporary, const QString& path, QString* reason)
{
    if (const int fault = FileFault::Check(FileFault::Call::Rename, path)) {
        setReason(reason, Log::SystemReason(fault));
        return false;
    }
    if (!MoveFileExW(native(temporary).c_str(), native(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        setReason(reason, LastReason());
        return false;
    }
    return true;
}

bool Rename(const QString& path, const QString& target, QString* reason, bool* taken)
{
    if (!MoveFileExW(native(path).c_str(), native(target).c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (taken)
            *taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        setReason(reason, LastReason());
        return false;
    }
    return true;
}

bool Delete(const QString& path)
{
    if (FileFault::Check(FileFault::Call::Remove, path))
        return false;
    return DeleteFileW(native(path).c_str());
}

} // namespace FileAccess::Windows
