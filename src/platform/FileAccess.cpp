/*
 * Looks at files by path, reads them whole, moves them aside or removes them, and forces written
 * bytes and folder entries to the disk. One half is built on Unix calls, the other on Qt, and the
 * functions at the end serve both. ReadIfThere rests on ReadWhole, while MoveAside looks for a
 * free name with KindOf and ends with SyncFolderOf. Failures come back in the return value, with
 * the reason in the result or in a string the caller may leave null.
 */
#include "FileAccess.h"

#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void setError(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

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
    // Whole seconds and their nanosecond rest become one number: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}
#endif

} // namespace

namespace FileAccess {

#ifdef Q_OS_UNIX

Kind KindOf(const QString& path)
{
    struct stat st;
    // lstat describes a link itself, so a link is Other even when it points to a regular file.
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

// The path is opened once and then measured and read through the descriptor, so kind, size and
// bytes belong to the same file even if another takes its name meanwhile. A file of exactly
// maxSize bytes is still accepted.
ReadResult ReadWhole(const QString& path, qint64 maxSize)
{
    ReadResult result;
    // Clears the bytes, so that a failure halfway never hands out part of a file.
    const auto fail = [&](const QString& reason) {
        result.status = ReadResult::Unreadable;
        result.error = Log::Failure(QStringLiteral("Cannot read"), path, reason);
        result.bytes.clear();
        return result;
    };
    // Non-blocking, so that a pipe in the file's place cannot hold the program.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT) {
            result.status = ReadResult::Missing;
            return result;
        }
        // With O_NOFOLLOW, open answers ELOOP when the last part of the path is a link.
        return fail(error == ELOOP ? QStringLiteral("a symbolic link stands in its place")
                                   : Log::SystemReason(error));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Log::SystemReason(error));
    }
    // Taken before the first byte is read, so it describes the file as it was when reading began.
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
        // With 10 bytes measured, reads of 6 and 4 fill the room; the next goes to the spare
        // buffer, and its 0 tells the end of the file.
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
        // Stops a file that keeps growing: the bytes held never pass maxSize by more than one
        // spare buffer.
        if (done > maxSize)
            break;
    }
    ::close(fd);
    if (done > maxSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    // A file that shrank since it was measured leaves unfilled room: 7 bytes read out of 10
    // measured cut the last 3.
    result.bytes.truncate(done);
    result.status = ReadResult::Read;
    return result;
}

// A negative offset writes at the descriptor's own position; any other goes through pwrite, which
// leaves that position where it was. Empty bytes still sync the file. The descriptor stays open
// and remains the caller's.
bool WriteAllAndSync(int fd, QByteArrayView bytes, qint64 at, QString* reason)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n =
            at < 0 ? ::write(fd, data, size_t(left)) : ::pwrite(fd, data, size_t(left), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setError(reason,
                     n < 0 ? Log::SystemReason(errno) : QStringLiteral("nothing could be written"));
            return false;
        }
        // A call may take only part: 4 of 10 bytes written at offset 100 leave 6 to write at 104.
        data += n;
        left -= n;
        if (at >= 0)
            at += n;
    }
    // Written bytes may still sit in the system's cache, so success is told only after this flush.
    if (::fdatasync(fd) != 0) {
        setError(reason, Log::SystemReason(errno));
        return false;
    }
    return true;
}

// A new or changed name is an entry of the folder, which syncing the file itself need not bring to
// the disk.
bool SyncFolderOf(const QString& path, QString* error)
{
    const QByteArray folder = native(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, Log::Failure(QStringLiteral("Cannot open the folder of"), path,
                                     Log::SystemReason(errno)));
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // Read before close, which could replace it.
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        setError(error, Log::Failure(QStringLiteral("Cannot sync the folder of"), path,
                                     Log::SystemReason(syncError)));
        return false;
    }
    return true;
}

#else

Kind KindOf(const QString& path)
{
    const QFileInfo info(path);
    // Asked before exists(), which follows links and would report a broken one as Missing.
    if (info.isSymLink() || info.isJunction())
        return Kind::Other;
    if (!info.exists())
        return Kind::Missing;
    return info.isFile() ? Kind::Regular : Kind::Other;
}

Stamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    Stamp stamp;
    stamp.kind = KindOf(path);
    if (stamp.kind == Kind::Missing)
        return stamp;
    stamp.size = info.size();
    // Milliseconds scaled to the unit of the Unix half: 1500 ms give 1500000000.
    stamp.modifiedNs = info.lastModified(QTimeZone::UTC).toMSecsSinceEpoch() * 1000000;
    return stamp;
}

ReadResult ReadWhole(const QString& path, qint64 maxSize)
{
    ReadResult result;
    const Kind kind = KindOf(path);
    if (kind == Kind::Missing)
        return result;
    // Stands for every early return below; only a complete read changes it.
    result.status = ReadResult::Unreadable;
    if (kind != Kind::Regular) {
        result.error =
            Log::Failure(QStringLiteral("Cannot read"), path, QStringLiteral("not a regular file"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSize) {
        result.error = Log::Failure(QStringLiteral("Cannot read"), path, file.errorString());
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = Log::Failure(QStringLiteral("Cannot read"), path, file.errorString());
        result.bytes.clear();
        return result;
    }
    result.stamp = StampOf(path);
    result.status = ReadResult::Read;
    return result;
}

bool SyncFolderOf(const QString&, QString*)
{
    return true;
}

#endif

// A missing file gives an empty array, just as an empty file does; only a file that is there and
// cannot be read gives nullopt, with the reason in error.
std::optional<QByteArray> ReadIfThere(const QString& path, qint64 maxSize, QString* error)
{
    ReadResult file = ReadWhole(path, maxSize);
    if (file.status == ReadResult::Missing)
        return QByteArray();
    if (!file.ok()) {
        setError(error, file.error);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

QString MoveAside(const QString& path, const QString& suffix, QString* error)
{
    const QString base = path + suffix;
    QString target = base;
    // Taken names are stepped over, counting from 2: with the suffix ".old", "a.txt" becomes
    // "a.txt.old", then "a.txt.old.2", then "a.txt.old.3".
    for (int n = 2; KindOf(target) != Kind::Missing; ++n)
        target = base + QLatin1Char('.') + QString::number(n);
#ifdef Q_OS_UNIX
    // rename() moves a link as a link and never follows it.
    if (::rename(native(path).constData(), native(target).constData()) != 0) {
        setError(error,
                 Log::Failure(QStringLiteral("Cannot move aside"), path, Log::SystemReason(errno)));
        return {};
    }
#else
    if (!QDir().rename(path, target)) {
        setError(error, Log::Failure(QStringLiteral("Cannot move aside"), path,
                                     QStringLiteral("rename refused")));
        return {};
    }
#endif
    // The file has already moved, so the outcome of the sync does not change the answer.
    SyncFolderOf(path);
    qCInfo(lcAccolix).noquote() << "Kept aside" << path << "as" << target;
    return target;
}

// A file already gone counts as removed, so calling this twice does no harm.
bool Remove(const QString& path, QString* error)
{
    QFile file(path);
    if (KindOf(path) == Kind::Missing)
        return true;
    if (!file.remove()) {
        setError(error, Log::Failure(QStringLiteral("Cannot remove"), path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace FileAccess
