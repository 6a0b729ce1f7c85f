#pragma once

#include "core/text/Result.h"

#include <QByteArray>
#include <QString>

namespace SafeWrite {

// The name of the temporary file a save writes before it takes the file's
// place; one left by an interrupted save is removed at the next start.
QString TemporaryFor(const QString& path);

// Replaces the file with the bytes: they go to a temporary file beside it,
// every byte reaches the disk, and only then the temporary file takes the
// file's place. The old content stays whole until the new one is complete,
// whatever happens in between. Anything but a regular file in the file's
// place is a failure, never followed; its reason has been logged. The file
// keeps the permissions it had; a new file gets those of its kind.
enum class NewFile { Shared, Private };
Result<> Replace(const QString& path, const QByteArray& bytes, NewFile kind = NewFile::Shared);

} // namespace SafeWrite
