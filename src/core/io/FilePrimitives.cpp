/*
 * Stands between the file layer and the system: a function asks FileFault::Check first, and a
 * non-zero fault becomes a failure in the system's words. Without a fault the arguments go on to
 * the function of the same name in Native. File owns the handle between calls and gives it up
 * through release, so that it is closed once. Close is the exception to the order: it closes the
 * handle even when a fault is set, and reports the fault afterwards.
 */
#include "core/io/FilePrimitives.h"

#include "core/io/FileFault.h"
#include "core/io/FilePrimitivesNative.h"
#include "core/io/Log.h"

#include <cerrno>
#include <utility>

namespace {

using FileFault::Call;

// The error a test's fault gives the call, in the form the system's would
// take; 0 to let the call through.
int faultOf(Call call, const QString& path, int* code)
{
    // code is written here on a fault alone; on 0 it is left for the system's side to fill.
    const int fault = FileFault::Check(call, path);
    if (fault && code)
        *code = fault;
    return fault;
}

Failure faulted(int fault)
{
    return {Log::SystemReason(fault)};
}

} // namespace

namespace FileSystem {

File::~File()
{
    // A failed close goes unnoticed here, so a writer that must know of it calls Close before the
    // file goes out of scope.
    if (isOpen())
        (void)Native::Close(release());
}

// The source is left Closed, so its destructor does not close the handle a second time.
File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, Closed)), m_path(std::move(other.m_path))
{}

File& File::operator=(File&& other) noexcept
{
    // A move onto itself would otherwise close the handle it is meant to keep.
    if (this != &other) {
        if (isOpen())
            (void)Native::Close(release());
        m_handle = std::exchange(other.m_handle, Closed);
        m_path = std::move(other.m_path);
    }
    return *this;
}

qintptr File::release()
{
    return std::exchange(m_handle, Closed);
}

Result<File> OpenFile(const QString& path, Open how, int* code)
{
    if (const int fault = faultOf(Call::Open, path, code))
        return faulted(fault);
    return Native::OpenFile(path, how, code);
}

Result<Info> Measure(const File& file)
{
    if (const int fault = FileFault::Check(Call::Stat, file.path()))
        return faulted(fault);
    return Native::Measure(file);
}

Info Status(const QString& path)
{
    if (const int fault = FileFault::Check(Call::Stat, path)) {
        Info info;
        // ENOENT and ENOTDIR leave the kind Missing; a fault such as EACCES gives Other, which
        // SafeWrite::Replace refuses to write over.
        if (fault != ENOENT && fault != ENOTDIR)
            info.stamp.kind = Kind::Other;
        return info;
    }
    return Native::Status(path);
}

Result<qint64> Read(File& file, char* into, qint64 room, qint64 at)
{
    if (const int fault = FileFault::Check(Call::Read, file.path()))
        return faulted(fault);
    return Native::Read(file, into, room, at);
}

Result<qint64> Write(File& file, const char* data, qint64 size, qint64 at)
{
    if (const int fault = FileFault::Check(Call::Write, file.path()))
        return faulted(fault);
    return Native::Write(file, data, size, at);
}

Result<> Truncate(File& file, qint64 size)
{
    if (const int fault = FileFault::Check(Call::Truncate, file.path()))
        return faulted(fault);
    return Native::Truncate(file, size);
}

Result<> Sync(File& file)
{
    if (const int fault = FileFault::Check(Call::Sync, file.path()))
        return faulted(fault);
    return Native::Sync(file);
}

Result<> SetPermissions(File& file, int permissions)
{
    if (const int fault = FileFault::Check(Call::Permissions, file.path()))
        return faulted(fault);
    return Native::SetPermissions(file, permissions);
}

Result<> Close(File& file)
{
    // Closing twice is a success: SafeWrite::Replace closes the file again when its first Close
    // has failed.
    if (!file.isOpen())
        return {};
    const int fault = FileFault::Check(Call::Close, file.path());
    // Closed whatever the seam says: a handle is never kept after a failure.
    const QString reason = Native::Close(file.release());
    if (fault)
        return faulted(fault);
    if (!reason.isEmpty())
        return Failure{reason};
    return {};
}

Result<> RenameNoReplace(const QString& from, const QString& to, int* code)
{
    // The seam is asked about the new name, not the old one.
    if (const int fault = faultOf(Call::Rename, to, code))
        return faulted(fault);
    return Native::RenameNoReplace(from, to, code);
}

Result<> RenameReplacing(const QString& from, const QString& to)
{
    if (const int fault = FileFault::Check(Call::Rename, to))
        return faulted(fault);
    return Native::RenameReplacing(from, to);
}

Result<> SyncFolder(const QString& path)
{
#ifdef Q_OS_WIN
    // Windows has no such call, and a rename is written through to the disk
    // by itself (MOVEFILE_WRITE_THROUGH): nothing for the seam to see.
    Q_UNUSED(path);
    return {};
#else
    if (const int fault = FileFault::Check(Call::FolderSync, path))
        return faulted(fault);
    return Native::SyncFolder(path);
#endif
}

Result<> Remove(const QString& path, int* code)
{
    if (const int fault = faultOf(Call::Remove, path, code))
        return faulted(fault);
    return Native::Remove(path, code);
}

} // namespace FileSystem
