#pragma once

#include <QStringList>
#include <optional>

// A day file: the visit lines of one day, each ended by CR LF, in the ANSI
// code page, without a byte-order mark.
namespace DayFile {

// The lines of the file, each trimmed, in file order; nothing when the file is
// missing or cannot be opened or read.
std::optional<QStringList> Read(const QString& path);

// Replaces the file with the lines as they stand. The old file stays whole
// until the new one is complete on disk.
bool Write(const QString& path, const QStringList& lines);

// Moves a day file that could not be read out of the way, under a name of its
// own beside it, so that it is never replaced. Returns the new path, empty when
// the move failed.
QString MoveAside(const QString& path);

// Decoding and line cutting of a file's bytes, byte-order marks included.
QStringList Parse(QByteArrayView bytes);
QByteArray Format(const QStringList& lines);

} // namespace DayFile
