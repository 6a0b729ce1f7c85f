#include "core/privacy/TextAppend.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"

#include <QFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "core/io/FileAccessWindows.h"
#endif

namespace TextAppend {

namespace {

Failure Fail(const QString& path, const QString& reason)
{
    return {Log::Failure(QStringLiteral("Cannot append to"), path, reason)};
}

QByteArray Prefix(qint64 size, const QByteArray& lastTwo, const QByteArray& heading)
{
    if (size == 0)
        return QByteArray(Bom) + heading;
    return lastTwo.endsWith("\r\n") ? QByteArray() : QByteArray("\r\n");
}

} // namespace

#ifdef Q_OS_UNIX

Result<> Lines(const QString& path, const QByteArray& heading, const QByteArray& lines)
{
    const bool existed = FileAccess::KindOf(path) != FileAccess::Kind::Missing;
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(path, Log::SystemReason(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(path, QStringLiteral("not a regular file"));
    }
    QByteArray lastTwo;
    if (st.st_size > 0) {
        const int reader = ::open(QFile::encodeName(path).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        char tail[2] = {0, 0};
        const qint64 at = qMax<qint64>(0, st.st_size - 2);
        const ssize_t n = reader >= 0 ? ::pread(reader, tail, size_t(st.st_size - at), at) : -1;
        if (reader >= 0)
            ::close(reader);
        if (n > 0)
            lastTwo = QByteArray(tail, int(n));
    }
    const Result<> written =
        FileAccess::WriteAllAndSync(fd, Prefix(st.st_size, lastTwo, heading) + lines, -1, path);
    ::close(fd);
    if (!written)
        return Fail(path, written.reason());
    if (!existed)
        return FileAccess::SyncFolderOf(path);
    return {};
}

#else

// Only the file's last two bytes are read, to end a torn line; the lines go
// after them and are flushed to the disk.
Result<> Lines(const QString& path, const QByteArray& heading, const QByteArray& lines)
{
    const FileAccess::Kind kind = FileAccess::KindOf(path);
    if (kind == FileAccess::Kind::Other)
        return Fail(path, QStringLiteral("not a regular file"));
    qint64 size = 0;
    QByteArray lastTwo;
    if (kind == FileAccess::Kind::Regular) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return Fail(path, old.errorString());
        size = old.size();
        if (size > 0 && old.seek(qMax<qint64>(0, size - 2)))
            lastTwo = old.read(2);
    }
    FileAccess::Windows::File file;
    QString reason;
    const auto how = kind == FileAccess::Kind::Missing ? FileAccess::Windows::Open::CreateAlways
                                                       : FileAccess::Windows::Open::WriteExisting;
    if (!file.Open(path, how, &reason) ||
        !file.WriteAllAndFlush(Prefix(size, lastTwo, heading) + lines, size, &reason) ||
        !file.Close(&reason))
        return Fail(path, reason);
    return {};
}

#endif

QStringList Split(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes.startsWith(Bom) ? bytes.mid(3) : bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace TextAppend
