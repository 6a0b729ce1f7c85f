/*
 * Carries out the file calls with POSIX system calls. Paths go through native to become file-name
 * bytes, and what fstat and lstat tell goes through infoOf. A failure's errno goes through failed
 * to become a reason and, where asked for, a code; it has to be taken before a further call can
 * change it. Reads and writes are repeated when a signal interrupts them, but may still do less
 * than asked, which the returned count tells.
 */
#include "core/io/FilePrimitivesNative.h"

#include "core/io/Log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

template <typename T = void> Result<T> failed(int error, int* code = nullptr)
{
    if (code)
        *code = error;
    return Failure{Log::SystemReason(error)};
}

FileSystem::Info infoOf(const struct stat& st)
{
    FileSystem::Info info;
    info.stamp.kind = S_ISREG(st.st_mode) ? FileSystem::Kind::Regular : FileSystem::Kind::Other;
    info.stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
    info.stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // Drops the file type and keeps the permission bits: 0100644 becomes 0644.
    info.permissions = int(st.st_mode & 07777);
    return info;
}

int fdOf(const FileSystem::File& file)
{
    return int(file.handle());
}

} // namespace

namespace FileSystem::Native {

Result<File> OpenFile(const QString& path, Open how, int* code)
{
    // Non-blocking, so that a pipe in the file's place cannot hold the program.
    constexpr int Always = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int flags = O_RDONLY;
    // Used when the file is created, and then less the umask: 0666 under a umask of 022 gives
    // 0644.
    mode_t mode = 0;
    switch (how) {
    case Open::Read:
        break;
    case Open::Write:
        flags = O_WRONLY;
        break;
    case Open::WriteOrCreate:
        flags = O_WRONLY | O_CREAT;
        mode = 0644;
        break;
    case Open::CreateEmpty:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        mode = 0666;
        break;
    }
    const int fd = ::open(native(path).constData(), flags | Always, mode);
    if (fd < 0)
        return failed<File>(errno, code);
    return File(fd, path);
}

Result<Info> Measure(const File& file)
{
    struct stat st;
    if (::fstat(fdOf(file), &st) != 0)
        return failed<Info>(errno);
    return infoOf(st);
}

Info Status(const QString& path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return {};
    return infoOf(st);
}

Result<qint64> Read(File& file, char* into, qint64 room, qint64 at)
{
    // Goes round again on EINTR alone, when nothing has been read yet.
    for (;;) {
        // pread leaves the file's own position where it was; read moves it on.
        const ssize_t n = at < 0 ? ::read(fdOf(file), into, size_t(room))
                                 : ::pread(fdOf(file), into, size_t(room), off_t(at));
        if (n >= 0)
            return qint64(n);
        if (errno != EINTR)
            return failed<qint64>(errno);
    }
}

Result<qint64> Write(File& file, const char* data, qint64 size, qint64 at)
{
    for (;;) {
        const ssize_t n = at < 0 ? ::write(fdOf(file), data, size_t(size))
                                 : ::pwrite(fdOf(file), data, size_t(size), off_t(at));
        if (n >= 0)
            return qint64(n);
        if (errno != EINTR)
            return failed<qint64>(errno);
    }
}

Result<> Truncate(File& file, qint64 size)
{
    if (::ftruncate(fdOf(file), off_t(size)) != 0)
        return failed(errno);
    return {};
}

Result<> Sync(File& file)
{
    if (::fdatasync(fdOf(file)) != 0)
        return failed(errno);
    return {};
}

Result<> SetPermissions(File& file, int permissions)
{
    if (::fchmod(fdOf(file), mode_t(permissions)) != 0)
        return failed(errno);
    return {};
}

QString Close(qintptr handle)
{
    // Not tried again on EINTR: Linux has freed the descriptor by then, and its number may already
    // belong to another file.
    if (::close(int(handle)) != 0)
        return Log::SystemReason(errno);
    return {};
}

Result<> RenameNoReplace(const QString& from, const QString& to, int* code)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return {};
    // These three can mean that the kernel or the file system lacks the call, so the way round
    // below is tried; another error, such as EEXIST for a taken name, is the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failed(errno, code);
#endif
    // A file system without such a rename: a second name, which is never
    // given over an existing one, then the first name removed.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return {};
        // The first name could not be removed, so the second is taken back and the file keeps one
        // name. The error is kept first, as this second unlink may change errno.
        const int error = errno;
        ::unlink(target.constData());
        return failed(error, code);
    }
    // EEXIST from link ends here with its code; the three errors let through say that no second
    // name can be given.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return failed(errno, code);
    // Nor hard links (FAT, or a folder in the file's place): the name was
    // free a moment ago, which is the most such a file system can tell.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0)
        return failed(EEXIST, code);
    if (::rename(source.constData(), target.constData()) != 0)
        return failed(errno, code);
    return {};
}

Result<> RenameReplacing(const QString& from, const QString& to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return failed(errno);
    return {};
}

Result<> SyncFolder(const QString& path)
{
    // For /a/b.csv this is /a: the name is an entry of the folder, so the folder is what is
    // synced.
    const QByteArray folder = native(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    const bool synced = ::fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return failed(syncError);
    return {};
}

Result<> Remove(const QString& path, int* code)
{
    if (::unlink(native(path).constData()) != 0)
        return failed(errno, code);
    return {};
}

} // namespace FileSystem::Native
