#include "core/io/FileAccess.h"

#include "core/io/FileFault.h"
#include "core/io/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "core/io/FileAccessWindows.h"

#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_UNIX
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

FileAccess::Kind kindOf(const struct stat& st)
{
    return S_ISREG(st.st_mode) ? FileAccess::Kind::Regular : FileAccess::Kind::Other;
}

FileAccess::Stamp stampOf(const struct stat& st)
{
    FileAccess::Stamp stamp;
    stamp.kind = kindOf(st);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// Gives path the name target unless something stands there: then taken is
// set. A link moves as a link, and nothing is ever followed.
bool renameNoReplace(const QString& path, const QString& target, bool* taken, QString* reason)
{
    const QByteArray from = native(path);
    const QByteArray to = native(target);
    const auto failed = [&](int error) {
        *taken = error == EEXIST;
        *reason = Log::SystemReason(error);
        return false;
    };
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failed(errno);
#endif
    // A file system without such a rename: a second name, which is never
    // given over an existing one, then the first name removed.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return true;
        const int error = errno;
        ::unlink(to.constData());
        return failed(error);
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return failed(errno);
    // Nor hard links (FAT, or a folder in the file's place): the name was
    // free a moment ago, which is the most such a file system can tell.
    if (FileAccess::KindOf(target) != FileAccess::Kind::Missing)
        return failed(EEXIST);
    if (::rename(from.constData(), to.constData()) != 0)
        return failed(errno);
    return true;
}
#endif

} // namespace

namespace FileAccess {

namespace {
// More copies of one file kept aside than anyone would keep.
constexpr int MostCopiesAside = 10000;
} // namespace

#ifdef Q_OS_UNIX

Kind KindOf(const QString& path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return Kind::Missing;
    return kindOf(st);
}

Stamp StampOf(const QString& path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

ReadResult ReadWhole(const QString& path, qint64 maxSize)
{
    ReadResult result;
    const auto fail = [&](const QString& reason) {
        result.status = ReadResult::Unreadable;
        result.error = Log::Failure(QStringLiteral("Cannot read"), path, reason);
        result.bytes.clear();
        return result;
    };
    // Non-blocking, so that a pipe in the file's place cannot hold the program.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            result.status = ReadResult::Missing;
            return result;
        }
        return fail(error == ELOOP ? QStringLiteral("a symbolic link stands in its place")
                                   : Log::SystemReason(error));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Log::SystemReason(error));
    }
    result.stamp = stampOf(st);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    if (st.st_size > maxSize) {
        ::close(fd);
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    }
    result.bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    char more[65536];
    for (;;) {
        // Into the room measured; past it, the file grew since: read on to its
        // end a piece at a time.
        const bool inRoom = done < result.bytes.size();
        char* into = inRoom ? result.bytes.data() + done : more;
        const size_t room = inRoom ? size_t(result.bytes.size() - done) : sizeof more;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return fail(Log::SystemReason(error));
        }
        if (n == 0)
            break;
        if (!inRoom)
            result.bytes.append(more, n);
        done += n;
        if (done > maxSize)
            break;
    }
    ::close(fd);
    if (done > maxSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    result.bytes.truncate(done);
    result.status = ReadResult::Read;
    return result;
}

Result<> WriteAllAndSync(int fd, QByteArrayView bytes, qint64 at, const QString& path)
{
    if (const int fault = FileFault::Check(FileFault::Call::Write, path))
        return Failure{Log::SystemReason(fault)};
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n =
            at < 0 ? ::write(fd, data, size_t(left)) : ::pwrite(fd, data, size_t(left), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failure{n < 0 ? Log::SystemReason(errno)
                                 : QStringLiteral("nothing could be written")};
        data += n;
        left -= n;
        if (at >= 0)
            at += n;
    }
    // A file that held more past the offset (the bytes of a write that failed
    // before this one) ends where this one does.
    if (at >= 0) {
        if (const int fault = FileFault::Check(FileFault::Call::Truncate, path))
            return Failure{Log::SystemReason(fault)};
        if (::ftruncate(fd, off_t(at)) != 0)
            return Failure{Log::SystemReason(errno)};
    }
    if (const int fault = FileFault::Check(FileFault::Call::Sync, path))
        return Failure{Log::SystemReason(fault)};
    if (::fdatasync(fd) != 0)
        return Failure{Log::SystemReason(errno)};
    return {};
}

Result<> SyncFolderOf(const QString& path)
{
    if (const int fault = FileFault::Check(FileFault::Call::FolderSync, path))
        return Failure{Log::Failure(QStringLiteral("Cannot sync the folder of"), path,
                                    Log::SystemReason(fault))};
    const QByteArray folder = native(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failure{Log::Failure(QStringLiteral("Cannot open the folder of"), path,
                                    Log::SystemReason(errno))};
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return Failure{Log::Failure(QStringLiteral("Cannot sync the folder of"), path,
                                    Log::SystemReason(syncError))};
    return {};
}

#else

namespace {

FileAccess::Stamp stampOf(const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    FileAccess::Stamp stamp;
    stamp.kind = data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                          FILE_ATTRIBUTE_DEVICE)
                     ? FileAccess::Kind::Other
                     : FileAccess::Kind::Regular;
    stamp.size = (qint64(data.nFileSizeHigh) << 32) | qint64(data.nFileSizeLow);
    stamp.modifiedNs = Windows::NsSince1970(data.ftLastWriteTime.dwHighDateTime,
                                            data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

// What stands at the path, without following a reparse point.
FileAccess::Stamp attributesOf(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                              GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        FileAccess::Stamp stamp;
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            stamp.kind = FileAccess::Kind::Other;
        return stamp;
    }
    return stampOf(data);
}

// MoveFileExW without MOVEFILE_REPLACE_EXISTING never gives a name that is
// taken, and moves a reparse point as itself.
bool renameNoReplace(const QString& path, const QString& target, bool* taken, QString* reason)
{
    return Windows::Rename(path, target, reason, taken);
}

} // namespace

Kind KindOf(const QString& path)
{
    return attributesOf(path).kind;
}

Stamp StampOf(const QString& path)
{
    return attributesOf(path);
}

ReadResult ReadWhole(const QString& path, qint64 maxSize)
{
    ReadResult result;
    const auto fail = [&](const QString& reason) {
        result.status = ReadResult::Unreadable;
        result.error = Log::Failure(QStringLiteral("Cannot read"), path, reason);
        result.bytes.clear();
        return result;
    };
    Windows::File file;
    QString reason;
    if (!file.Open(path, Windows::Open::Read, &reason)) {
        if (file.missing())
            return result;
        return fail(reason);
    }
    result.stamp.kind = Kind::Regular;
    if (!file.Measure(&result.stamp.size, &result.stamp.modifiedNs, &reason))
        return fail(reason);
    if (result.stamp.size > maxSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    // Read to the end, however much the file grew since it was measured.
    result.bytes.reserve(qsizetype(result.stamp.size));
    char piece[65536];
    for (qint64 n; (n = file.Read(piece, sizeof piece, &reason)) != 0;) {
        if (n < 0)
            return fail(reason);
        if (result.bytes.size() + n > maxSize)
            return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
        result.bytes.append(piece, qsizetype(n));
    }
    result.status = ReadResult::Read;
    return result;
}

// A rename is written through to the disk by itself (MOVEFILE_WRITE_THROUGH),
// and Windows has no sync of a folder.
Result<> SyncFolderOf(const QString&)
{
    return {};
}

#endif

Result<QByteArray> ReadIfThere(const QString& path, qint64 maxSize)
{
    ReadResult file = ReadWhole(path, maxSize);
    if (file.status == ReadResult::Missing)
        return QByteArray();
    if (!file.ok())
        return Failure{file.error};
    return std::move(file.bytes);
}

Result<QString> MoveAside(const QString& path, const QString& suffix)
{
    return MoveAsideAs(path, path + suffix);
}

Result<QString> MoveAsideAs(const QString& path, const QString& target)
{
    QString moved;
    for (int n = 1; moved.isEmpty(); ++n) {
        const QString name = n == 1 ? target : target + QLatin1Char('.') + QString::number(n);
        if (n > MostCopiesAside)
            return Failure{Log::Failure(QStringLiteral("Cannot move aside"), path,
                                        QStringLiteral("every name up to %1 is taken").arg(name))};
        if (KindOf(name) != Kind::Missing)
            continue;
        if (const int fault = FileFault::Check(FileFault::Call::Rename, name))
            return Failure{
                Log::Failure(QStringLiteral("Cannot move aside"), path, Log::SystemReason(fault))};
        bool taken = false;
        QString reason;
        if (renameNoReplace(path, name, &taken, &reason))
            moved = name;
        else if (!taken)
            return Failure{Log::Failure(QStringLiteral("Cannot move aside"), path, reason)};
    }
    // The move stands; a folder that cannot be synced is in the log.
    (void)SyncFolderOf(path);
    qCInfo(lcAccolix).noquote() << "Kept aside" << path << "as" << moved;
    return moved;
}

Result<> Remove(const QString& path)
{
    QFile file(path);
    if (KindOf(path) == Kind::Missing)
        return {};
    if (const int fault = FileFault::Check(FileFault::Call::Remove, path))
        return Failure{
            Log::Failure(QStringLiteral("Cannot remove"), path, Log::SystemReason(fault))};
    if (!file.remove())
        return Failure{Log::Failure(QStringLiteral("Cannot remove"), path, file.errorString())};
    return {};
}

} // namespace FileAccess
