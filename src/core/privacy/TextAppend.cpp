#include "core/privacy/TextAppend.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"

#include <QStringList>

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

// The file's last two bytes, to end a torn line; none when they cannot be
// read, as of a new file.
QByteArray LastTwo(const QString& path, qint64 size)
{
    if (size <= 0)
        return {};
    Result<FileSystem::File> reader = FileAccess::OpenRegular(path, FileSystem::Open::Read);
    if (!reader)
        return {};
    char tail[2] = {0, 0};
    const qint64 at = qMax<qint64>(0, size - 2);
    const Result<qint64> n = FileSystem::Read(*reader, tail, size - at, at);
    return n && *n > 0 ? QByteArray(tail, qsizetype(*n)) : QByteArray();
}

} // namespace

// The lines go at the end measured, which a single writer (the program's
// lock) keeps the file's end.
Result<> Lines(const QString& path, const QByteArray& heading, const QByteArray& lines)
{
    const bool existed = FileAccess::KindOf(path) != FileAccess::Kind::Missing;
    FileAccess::Stamp stamp;
    Result<FileSystem::File> file =
        FileAccess::OpenRegular(path, FileSystem::Open::WriteOrCreate, &stamp);
    if (!file)
        return Fail(path, file.reason());
    const QByteArray bytes = Prefix(stamp.size, LastTwo(path, stamp.size), heading) + lines;
    if (const Result<> written = FileAccess::WriteAllAndSync(*file, bytes, stamp.size); !written)
        return Fail(path, written.reason());
    if (const Result<> closed = FileSystem::Close(*file); !closed)
        return Fail(path, closed.reason());
    if (!existed)
        return FileAccess::SyncFolderOf(path);
    return {};
}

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
