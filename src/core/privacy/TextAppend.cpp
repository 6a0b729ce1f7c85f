#include "TextAppend.h"

#include "platform/FileAccess.h"
#include "platform/Log.h"

#include <QFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace TextAppend {

namespace {

bool Fail(QString* error, const QString& path, const QString& reason)
{
    const QString logged = Log::Failure(QStringLiteral("Cannot append to"), path, reason);
    if (error)
        *error = logged;
    return false;
}

QByteArray Prefix(qint64 size, const QByteArray& lastTwo, const QByteArray& heading)
{
    if (size == 0)
        return QByteArray(Bom) + heading;
    return lastTwo.endsWith("\r\n") ? QByteArray() : QByteArray("\r\n");
}

} // namespace

#ifdef Q_OS_UNIX

bool Lines(const QString& path, const QByteArray& heading, const QByteArray& lines, QString* error)
{
    const bool existed = FileAccess::KindOf(path) != FileAccess::Kind::Missing;
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, path, Log::SystemReason(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, path, QStringLiteral("not a regular file"));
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
    QString reason;
    const bool written =
        FileAccess::WriteAllAndSync(fd, Prefix(st.st_size, lastTwo, heading) + lines, -1, &reason);
    ::close(fd);
    if (!written)
        return Fail(error, path, reason);
    if (!existed)
        return FileAccess::SyncFolderOf(path, error);
    return true;
}

#else

bool Lines(const QString& path, const QByteArray& heading, const QByteArray& lines, QString* error)
{
    const FileAccess::Kind kind = FileAccess::KindOf(path);
    if (kind == FileAccess::Kind::Other)
        return Fail(error, path, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return Fail(error, path, file.errorString());
    const qint64 size = file.size();
    QByteArray lastTwo;
    if (size > 0 && file.seek(qMax<qint64>(0, size - 2)))
        lastTwo = file.read(2);
    const QByteArray bytes = Prefix(size, lastTwo, heading) + lines;
    if (!file.seek(size) || file.write(bytes) != bytes.size() || !file.flush())
        return Fail(error, path, file.errorString());
    return true;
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
