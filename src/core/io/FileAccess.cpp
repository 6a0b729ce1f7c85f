/*
 * Reads, writes, moves aside and removes files by path on top of FileSystem, with errors returned
 * as results instead of thrown. Reads go through one opening step that accepts regular files only,
 * and a missing file is told apart from one that cannot be read. Writing works on a file already
 * open and ends with a sync. Moving aside tries numbered names until one is free, then syncs the
 * folder.
 */
#include "core/io/FileAccess.h"

#include "core/io/Log.h"

#include <cerrno>

namespace FileAccess {

namespace {
// More copies of one file kept aside than anyone would keep.
constexpr int MostCopiesAside = 10000;
} // namespace

Kind KindOf(const QString& path)
{
    return FileSystem::Status(path).stamp.kind;
}

Stamp StampOf(const QString& path)
{
    return FileSystem::Status(path).stamp;
}

// The kind is measured on the opened file, not on the path, so a file swapped in between cannot
// slip through. Both pointers may be null; the stamp is filled even when the kind is then refused.
Result<FileSystem::File> OpenRegular(const QString& path, FileSystem::Open how, Stamp* stamp,
                                     int* code)
{
    int error = 0;
    Result<FileSystem::File> file = FileSystem::OpenFile(path, how, &error);
    if (code)
        *code = error;
    if (!file) {
        if (error == ELOOP)
            return Failure{QStringLiteral("a symbolic link stands in its place")};
        return file;
    }
    const Result<FileSystem::Info> info = FileSystem::Measure(*file);
    if (!info)
        return Failure{info.reason()};
    if (stamp)
        *stamp = info->stamp;
    if (info->stamp.kind != Kind::Regular)
        return Failure{QStringLiteral("not a regular file")};
    return file;
}

ReadResult ReadWhole(const QString& path, qint64 maxSize)
{
    ReadResult result;
    // Drops the bytes read so far, so that part of a file is never taken for the whole.
    const auto fail = [&](const QString& reason) {
        result.status = ReadResult::Unreadable;
        result.error = Log::Failure(QStringLiteral("Cannot read"), path, reason);
        result.bytes.clear();
        return result;
    };
    int code = 0;
    Result<FileSystem::File> file = OpenRegular(path, FileSystem::Open::Read, &result.stamp, &code);
    if (!file) {
        // A missing file is an ordinary answer with its own status, and no failure is logged for
        // it.
        if (code == ENOENT) {
            result.status = ReadResult::Missing;
            return result;
        }
        return fail(file.reason());
    }
    // Refused before any room is reserved for it.
    if (result.stamp.size > maxSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    result.bytes.resize(qsizetype(result.stamp.size));
    qsizetype done = 0;
    char more[65536];
    for (;;) {
        // Into the room measured; past it, the file grew since: read on to its
        // end a piece at a time.
        const bool inRoom = done < result.bytes.size();
        char* into = inRoom ? result.bytes.data() + done : more;
        const qint64 room = inRoom ? qint64(result.bytes.size() - done) : qint64(sizeof more);
        const Result<qint64> n = FileSystem::Read(*file, into, room);
        if (!n)
            return fail(n.reason());
        // The end may come before the measured size if the file shrank; the truncate below then
        // cuts the unused room.
        if (*n == 0)
            break;
        if (!inRoom)
            result.bytes.append(more, qsizetype(*n));
        done += qsizetype(*n);
        // Ends the reading of a file that keeps growing, at most one 65536-byte piece past the
        // limit.
        if (done > maxSize)
            break;
    }
    if (done > maxSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    result.bytes.truncate(done);
    result.status = ReadResult::Read;
    return result;
}

// A missing file and an empty one both give empty bytes.
Result<QByteArray> ReadIfThere(const QString& path, qint64 maxSize)
{
    ReadResult file = ReadWhole(path, maxSize);
    if (file.status == ReadResult::Missing)
        return QByteArray();
    if (!file.ok())
        return Failure{file.error};
    return std::move(file.bytes);
}

// A write may take only part of the bytes: with 30 bytes at 100, if the first takes 20, the next
// puts 10 at 120 and the file is cut at 130. A negative offset is passed on as -1 for each piece,
// and nothing is cut.
Result<> WriteAllAndSync(FileSystem::File& file, QByteArrayView bytes, qint64 at, Past past)
{
    // Written at least once, so that even no bytes meet the same calls.
    qint64 done = 0;
    do {
        const Result<qint64> n = FileSystem::Write(file, bytes.data() + done, bytes.size() - done,
                                                   at < 0 ? -1 : at + done);
        if (!n)
            return Failure{n.reason()};
        // Without this, a write that takes nothing would repeat for ever.
        if (*n == 0 && done < bytes.size())
            return Failure{QStringLiteral("nothing could be written")};
        done += *n;
    } while (done < bytes.size());
    // A file that held more past the offset (the bytes of a write that failed
    // before this one) ends where this one does.
    if (at >= 0 && past == Past::MayHoldMore)
        if (Result<> cut = FileSystem::Truncate(file, at + done); !cut)
            return cut;
    // Comes after the cut, so that the new length is synced too.
    return FileSystem::Sync(file);
}

Result<> SyncFolderOf(const QString& path)
{
    if (const Result<> synced = FileSystem::SyncFolder(path); !synced)
        return Failure{
            Log::Failure(QStringLiteral("Cannot sync the folder of"), path, synced.reason())};
    return {};
}

Result<QString> MoveAside(const QString& path, const QString& suffix)
{
    return MoveAsideAs(path, path + suffix);
}

// Tries target, then target.2, target.3 and so on.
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
        // The name may be taken after the look above; the rename then replaces nothing, reports
        // EEXIST, and the next number is tried.
        int code = 0;
        if (const Result<> renamed = FileSystem::RenameNoReplace(path, name, &code))
            moved = name;
        else if (code != EEXIST)
            return Failure{
                Log::Failure(QStringLiteral("Cannot move aside"), path, renamed.reason())};
    }
    // The move stands; a folder that cannot be synced is in the log.
    (void)SyncFolderOf(path);
    qCInfo(lcAccolix).noquote() << "Kept aside" << path << "as" << moved;
    return moved;
}

Result<> Remove(const QString& path)
{
    if (KindOf(path) == Kind::Missing)
        return {};
    int code = 0;
    // A file that vanished since the look above counts as removed.
    if (const Result<> removed = FileSystem::Remove(path, &code); !removed && code != ENOENT)
        return Failure{Log::Failure(QStringLiteral("Cannot remove"), path, removed.reason())};
    return {};
}

} // namespace FileAccess
