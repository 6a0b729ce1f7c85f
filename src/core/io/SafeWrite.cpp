#include "core/io/SafeWrite.h"

#include "core/io/FileAccess.h"
#include "core/io/FileFault.h"
#include "core/io/Log.h"

#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "core/io/FileAccessWindows.h"
#endif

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

#ifdef Q_OS_UNIX

Result<> Replace(const QString& path, const QByteArray& bytes, NewFile kind)
{
    struct stat old;
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(path, QStringLiteral("not a regular file"));
    const mode_t mode = exists ? old.st_mode & 07777 : kind == NewFile::Private ? 0600 : 0644;
    const QString temporary = TemporaryFor(path);
    const QByteArray tmp = QFile::encodeName(temporary);
    if (FileAccess::KindOf(temporary) == FileAccess::Kind::Other)
        return fail(temporary, QStringLiteral("not a regular file"));

    const int fd = ::open(tmp.constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(temporary, Log::SystemReason(errno));
    const auto abandon = [&](const QString& reason) -> Failure {
        ::close(fd);
        ::unlink(tmp.constData());
        return fail(path, reason);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return abandon(QStringLiteral("the temporary file is not a regular file"));
    // A medium without permissions (FAT) refuses this; its files have none to keep.
    if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)
        qCInfo(lcAccolix).noquote()
            << "Cannot set the permissions of" << temporary << ":" << Log::SystemReason(errno);

    if (const Result<> written = FileAccess::WriteAllAndSync(fd, bytes, -1, temporary); !written)
        return abandon(written.reason());
    if (::close(fd) != 0) {
        const int closeError = errno;
        ::unlink(tmp.constData());
        return fail(path, Log::SystemReason(closeError));
    }
    const int fault = FileFault::Check(FileFault::Call::Rename, path);
    if (fault || ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int renameError = fault ? fault : errno;
        ::unlink(tmp.constData());
        return fail(path, Log::SystemReason(renameError));
    }
    if (!FileAccess::SyncFolderOf(path)) {
        // The new content is in place; only its name may not survive a power
        // cut, and the old content would then be found whole.
        qCWarning(lcAccolix).noquote() << "Saved" << path << "but the folder was not synced";
    }
    return {};
}

#else

Result<> Replace(const QString& path, const QByteArray& bytes, NewFile)
{
    if (FileAccess::KindOf(path) == FileAccess::Kind::Other)
        return fail(path, QStringLiteral("not a regular file"));
    const QString temporary = TemporaryFor(path);
    if (FileAccess::KindOf(temporary) == FileAccess::Kind::Other)
        return fail(temporary, QStringLiteral("not a regular file"));

    FileAccess::Windows::File file;
    QString reason;
    if (!file.Open(temporary, FileAccess::Windows::Open::CreateAlways, &reason))
        return fail(temporary, reason);
    if (!file.WriteAllAndFlush(bytes, -1, &reason) || !file.Close(&reason) ||
        !FileAccess::Windows::ReplaceWith(temporary, path, &reason)) {
        file.Close();
        FileAccess::Windows::Delete(temporary);
        return fail(path, reason);
    }
    return {};
}

#endif

} // namespace SafeWrite
