/*
 * Carries out the file calls with the Win32 API. Paths go through native to get backslashes and
 * wide characters, and a failure goes through failed, which reads the thread's last error and so
 * must come directly after the call that failed. Read, Write and Truncate share seek to place the
 * file's pointer. A read or write at an offset therefore moves the pointer, and a later one with a
 * negative at goes on from there.
 */
#include "core/io/FilePrimitivesNative.h"

#include "core/io/FileAccessWindows.h"

#include <QDir>
#include <cerrno>
#include <qt_windows.h>

namespace {

using FileAccess::Windows::LastReason;
using FileAccess::Windows::NsSince1970;

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE handleOf(const FileSystem::File& file)
{
    return reinterpret_cast<HANDLE>(file.handle());
}

// The last error, in the words of the system, with its errno value when a
// caller tells it apart.
template <typename T = void> Result<T> failed(int* code = nullptr)
{
    const DWORD error = GetLastError();
    if (code) {
        // A missing file and a missing folder on the way both give ENOENT; an error not listed,
        // ERROR_ACCESS_DENIED for one, gives EIO.
        switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            *code = ENOENT;
            break;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            *code = EEXIST;
            break;
        default:
            *code = EIO;
        }
    }
    return Failure{LastReason()};
}

// One of these is enough to make a file Other; symbolic links and junctions are reparse points.
constexpr DWORD NotRegular =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

qint64 combined(DWORD high, DWORD low)
{
    // The halves are unsigned, so no sign spreads from the low one: high 1 and low 5 give
    // 4294967301.
    return (qint64(high) << 32) | qint64(low);
}

// Places the file's pointer at at, when at is not negative.
bool seek(HANDLE handle, qint64 at)
{
    if (at < 0)
        return true;
    LARGE_INTEGER offset;
    offset.QuadPart = at;
    return SetFilePointerEx(handle, offset, nullptr, FILE_BEGIN);
}

} // namespace

namespace FileSystem::Native {

Result<File> OpenFile(const QString& path, Open how, int* code)
{
    const DWORD access = how == Open::Read ? GENERIC_READ : GENERIC_WRITE;
    // OPEN_EXISTING fails when nothing stands at the path; OPEN_ALWAYS creates the file or keeps
    // its content, and CREATE_ALWAYS creates or empties it.
    DWORD disposition = OPEN_EXISTING;
    if (how == Open::WriteOrCreate)
        disposition = OPEN_ALWAYS;
    else if (how == Open::CreateEmpty)
        disposition = CREATE_ALWAYS;
    // Shared for deleting and renaming too, as a POSIX file is: the program's
    // own moves aside must not fail because a reader has the file open.
    const HANDLE handle = CreateFileW(
        native(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed<File>(code);
    return File(reinterpret_cast<qintptr>(handle), path);
}

Result<Info> Measure(const File& file)
{
    BY_HANDLE_FILE_INFORMATION data;
    if (!GetFileInformationByHandle(handleOf(file), &data))
        return failed<Info>();
    Info info;
    // Only a file on a disk is regular: no device, pipe or reparse point.
    info.stamp.kind =
        GetFileType(handleOf(file)) == FILE_TYPE_DISK && !(data.dwFileAttributes & NotRegular)
            ? Kind::Regular
            : Kind::Other;
    info.stamp.size = combined(data.nFileSizeHigh, data.nFileSizeLow);
    info.stamp.modifiedNs =
        NsSince1970(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    return info;
}

Info Status(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    Info info;
    if (!GetFileAttributesExW(native(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // Other for an error such as a denied access, so that SafeWrite::Replace stops instead of
        // taking the name for free.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            info.stamp.kind = Kind::Other;
        return info;
    }
    info.stamp.kind = data.dwFileAttributes & NotRegular ? Kind::Other : Kind::Regular;
    info.stamp.size = combined(data.nFileSizeHigh, data.nFileSizeLow);
    info.stamp.modifiedNs =
        NsSince1970(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    return info;
}

Result<qint64> Read(File& file, char* into, qint64 room, qint64 at)
{
    DWORD done = 0;
    // ReadFile counts in 32 bits. Without the limit of 1 GiB a room of 4 GiB would turn into 0,
    // and the 0 bytes read would look like the end of the file; with it a call gives at most
    // 1073741824 bytes.
    const DWORD ask = DWORD(qMin<qint64>(room, 1 << 30));
    if (!seek(handleOf(file), at) || !ReadFile(handleOf(file), into, ask, &done, nullptr))
        return failed<qint64>();
    return qint64(done);
}

Result<qint64> Write(File& file, const char* data, qint64 size, qint64 at)
{
    DWORD done = 0;
    // The same limit as in Read: a larger size is written in part, and the returned count tells
    // how much.
    const DWORD ask = DWORD(qMin<qint64>(size, 1 << 30));
    if (!seek(handleOf(file), at) || !WriteFile(handleOf(file), data, ask, &done, nullptr))
        return failed<qint64>();
    return qint64(done);
}

Result<> Truncate(File& file, qint64 size)
{
    // SetEndOfFile cuts or extends the file at its pointer, so the pointer goes to size first, and
    // stays there.
    if (!seek(handleOf(file), size) || !SetEndOfFile(handleOf(file)))
        return failed();
    return {};
}

Result<> Sync(File& file)
{
    if (!FlushFileBuffers(handleOf(file)))
        return failed();
    return {};
}

// A Windows file keeps no POSIX permissions.
Result<> SetPermissions(File&, int)
{
    // A success, so that SafeWrite::Replace, which finds 0 and asks for 0644 or 0600 on a new
    // file, does not log a refusal.
    return {};
}

QString Close(qintptr handle)
{
    if (!CloseHandle(reinterpret_cast<HANDLE>(handle)))
        return LastReason();
    return {};
}

// Without MOVEFILE_REPLACE_EXISTING a name that is taken is never given, and
// a reparse point moves as itself.
Result<> RenameNoReplace(const QString& from, const QString& to, int* code)
{
    // Without MOVEFILE_COPY_ALLOWED either, a move to another volume fails instead of becoming a
    // copy.
    if (!MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return failed(code);
    return {};
}

Result<> RenameReplacing(const QString& from, const QString& to)
{
    if (!MoveFileExW(native(from).c_str(), native(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failed();
    return {};
}

Result<> Remove(const QString& path, int* code)
{
    if (!DeleteFileW(native(path).c_str()))
        return failed(code);
    return {};
}

} // namespace FileSystem::Native
