#include "core/io/SafeWrite.h"

#include "core/io/FileAccess.h"
#include "core/io/FilePrimitives.h"
#include "core/io/Log.h"

namespace {

Failure fail(const QString& path, const QString& reason)
{
    return {Log::Failure(QStringLiteral("Cannot save"), path, reason)};
}

} // namespace

namespace SafeWrite {

QString TemporaryFor(const QString& path)
{
    return path + QStringLiteral(".accolix-tmp");
}

Result<> Replace(const QString& path, const QByteArray& bytes, NewFile kind)
{
    const FileSystem::Info old = FileSystem::Status(path);
    if (old.stamp.kind == FileSystem::Kind::Other)
        return fail(path, QStringLiteral("not a regular file"));
    const int permissions = old.stamp.kind == FileSystem::Kind::Regular ? old.permissions
                            : kind == NewFile::Private                  ? 0600
                                                                        : 0644;
    const QString temporary = TemporaryFor(path);
    if (FileAccess::KindOf(temporary) == FileAccess::Kind::Other)
        return fail(temporary, QStringLiteral("not a regular file"));

    Result<FileSystem::File> opened =
        FileSystem::OpenFile(temporary, FileSystem::Open::CreateEmpty);
    if (!opened)
        return fail(temporary, opened.reason());
    FileSystem::File& file = *opened;
    // Whatever went wrong, no temporary file is left behind; one the system
    // would not remove is in the log.
    const auto abandon = [&](const QString& reason) -> Failure {
        (void)FileSystem::Close(file);
        if (const Result<> removed = FileSystem::Remove(temporary); !removed)
            Log::Failure(QStringLiteral("Cannot remove"), temporary, removed.reason());
        return fail(path, reason);
    };
    const Result<FileSystem::Info> info = FileSystem::Measure(file);
    if (!info || info->stamp.kind != FileSystem::Kind::Regular)
        return abandon(QStringLiteral("the temporary file is not a regular file"));
    // A medium without permissions (FAT) refuses this; its files have none to keep.
    if (info->permissions != permissions)
        if (const Result<> set = FileSystem::SetPermissions(file, permissions); !set)
            qCInfo(lcAccolix).noquote()
                << "Cannot set the permissions of" << temporary << ":" << set.reason();

    if (const Result<> written = FileAccess::WriteAllAndSync(file, bytes, -1); !written)
        return abandon(written.reason());
    if (const Result<> closed = FileSystem::Close(file); !closed)
        return abandon(closed.reason());
    if (const Result<> renamed = FileSystem::RenameReplacing(temporary, path); !renamed)
        return abandon(renamed.reason());
    if (!FileAccess::SyncFolderOf(path)) {
        // The new content is in place; only its name may not survive a power
        // cut, and the old content would then be found whole.
        qCWarning(lcAccolix).noquote() << "Saved" << path << "but the folder was not synced";
    }
    return {};
}

} // namespace SafeWrite
