#pragma once

#include "core/io/FilePrimitives.h"
#include "core/text/Result.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reading and moving the program's own files. Only regular files are read:
// a symbolic link, a folder, a pipe or a device in a file's place is never
// followed, opened for long or waited on.
namespace FileAccess {

// Reads larger than this are refused: no day file or store comes near it.
inline constexpr qint64 MaxReadSize = qint64(512) * 1024 * 1024;

using Kind = FileSystem::Kind;
Kind KindOf(const QString& path);

using Stamp = FileSystem::Stamp;
Stamp StampOf(const QString& path);

// Opens a regular file, never following a link nor waiting on a pipe; the
// system's reason, not logged, for anything else. stamp, when given, gets
// what was found open; code the errno value of a failed open (ENOENT when
// nothing stands at the path).
Result<FileSystem::File> OpenRegular(const QString& path, FileSystem::Open how,
                                     Stamp* stamp = nullptr, int* code = nullptr);

struct ReadResult
{
    enum Status { Read, Missing, Unreadable };
    Status status = Missing;
    QByteArray bytes;
    Stamp stamp;
    QString error;

    bool ok() const { return status == Read; }
};

// The whole content of a regular file, read to its end; Unreadable, with the
// reason, for anything else that stands at the path.
ReadResult ReadWhole(const QString& path, qint64 maxSize = MaxReadSize);

// The bytes of a file that may not be there yet: empty when nothing stands
// at the path; nothing, with the reason (logged), when something else stands
// there or it cannot be read whole.
Result<QByteArray> ReadIfThere(const QString& path, qint64 maxSize = MaxReadSize);

// Moves whatever stands at path (a link as a link) to path + suffix, or
// path + suffix + ".2", ".3", … when that name is taken. Returns the new path.
// Nothing that stands at a name, or appears there meanwhile, is replaced.
Result<QString> MoveAside(const QString& path, const QString& suffix);
// The same to the name target, or target + ".2", ".3", …
Result<QString> MoveAsideAs(const QString& path, const QString& target);

// Removes a file; a missing file is no failure.
Result<> Remove(const QString& path);

// What a file may hold past an offset: the bytes of a write that failed
// before, or nothing, when it was written whole up to there since it was
// opened (a write that fails closes it).
enum class Past { MayHoldMore, Nothing };

// Writes every byte to an open file, at offset `at` or, when at is negative,
// where the file stands; a file written at an offset that may hold more is
// cut where the bytes end. Then syncs the data to the disk. The system's
// reason, not logged, when any byte, the cut or the sync did not go through.
Result<> WriteAllAndSync(FileSystem::File& file, QByteArrayView bytes, qint64 at,
                         Past past = Past::MayHoldMore);

// Syncs the folder that holds path, so that a rename or a new file in it
// survives a power cut.
Result<> SyncFolderOf(const QString& path);

} // namespace FileAccess
