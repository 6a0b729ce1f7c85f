#pragma once

#include <QByteArray>
#include <QString>

namespace SafeWrite {

// Replaces the file with the bytes: they go to a temporary file beside it,
// reach the disk, and only then take the file's place. The old content stays
// whole until the new one is complete, whatever happens in between.
bool Replace(const QString& path, const QByteArray& bytes);

} // namespace SafeWrite
