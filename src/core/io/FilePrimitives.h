#pragma once

#include "core/text/Result.h"

#include <QString>
#include <QtGlobal>

// The few calls the file layer asks of the system, one source for POSIX and
// one for Windows; reading, appending, replacing and moving aside are written
// once above them (FileAccess, SafeWrite). Each call passes through the
// fault seam (FileFault) before the system sees it. A failure's reason is the
// system's words, not logged. Where a caller tells one failure from another,
// code gets an errno value; a Windows error of the same meaning gets the
// same value (ENOENT, EEXIST).
namespace FileSystem {

// What stands at a path, without following a link.
enum class Kind { Missing, Regular, Other };

// The size and modification time of a regular file, to tell whether it
// changed between two moments.
struct Stamp
{
    Kind kind = Kind::Missing;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const Stamp&) const = default;
};

struct Info
{
    Stamp stamp;
    // POSIX permission bits; 0 where the system has none.
    int permissions = 0;
};

// An open file; closed when it goes out of scope.
class File
{
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return m_handle != Closed; }
    // The name the file was opened by, for the fault seam and the log.
    const QString& path() const { return m_path; }

    // A descriptor (POSIX) or a handle (Windows).
    qintptr handle() const { return m_handle; }
    File(qintptr handle, QString path) : m_handle(handle), m_path(std::move(path)) {}
    qintptr release();

    static constexpr qintptr Closed = -1;

private:
    qintptr m_handle = Closed;
    QString m_path;
};

// Every open leaves a link unfollowed and does not wait on a pipe or a
// device; whether a regular file was opened is for Measure to tell.
enum class Open {
    Read,
    Write,         // an existing file
    WriteOrCreate, // a new one (rw-r--r--) when nothing stands at the path
    CreateEmpty,   // emptied, or new (rw-rw-rw- less the umask)
};

Result<File> OpenFile(const QString& path, Open how, int* code = nullptr);
Result<Info> Measure(const File& file);
// What stands at a path; Missing when it cannot be told.
Info Status(const QString& path);

// One read or write at offset at, or where the file stands when at is
// negative: the count of bytes done (0 at the end of the file).
Result<qint64> Read(File& file, char* into, qint64 room, qint64 at = -1);
Result<qint64> Write(File& file, const char* data, qint64 size, qint64 at = -1);
Result<> Truncate(File& file, qint64 size);
// The file's data on the disk.
Result<> Sync(File& file);
Result<> SetPermissions(File& file, int permissions);
Result<> Close(File& file);

// Gives from the name to, unless something stands there (code EEXIST); a
// link moves as a link.
Result<> RenameNoReplace(const QString& from, const QString& to, int* code = nullptr);
// Gives from the name to, replacing what stood there.
Result<> RenameReplacing(const QString& from, const QString& to);
// Syncs the folder holding path, so that a rename or a new file in it
// survives a power cut; Windows writes a rename through by itself.
Result<> SyncFolder(const QString& path);
Result<> Remove(const QString& path, int* code = nullptr);

} // namespace FileSystem
