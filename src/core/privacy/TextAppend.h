#pragma once

#include "core/text/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Appending lines to one of the program's UTF-8 text files (byte-order mark,
// CR LF): the bytes are written and synced to the disk before the call
// returns. A new or empty file gets the mark and the heading first; a last
// line torn by a crash is ended before the new lines. Only a regular file is
// opened, never a link, a pipe or a folder.
namespace TextAppend {

inline constexpr char Bom[] = "\xEF\xBB\xBF";

Result<> Lines(const QString& path, const QByteArray& heading, const QByteArray& lines);

// The text of such a file without its mark, cut into lines (CR LF or LF).
QStringList Split(const QByteArray& bytes);

} // namespace TextAppend
