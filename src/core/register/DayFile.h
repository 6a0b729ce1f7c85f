#pragma once

#include "core/text/Result.h"

#include "core/io/FileAccess.h"

#include <QStringList>
#include <optional>

// A day file: the visit lines of one day, each ended by CR LF, in the ANSI
// code page without a byte-order mark; a day whose lines hold a character the
// code page lacks is written in UTF-8 with its byte-order mark instead.
namespace DayFile {

struct Content
{
    FileAccess::ReadResult::Status status = FileAccess::ReadResult::Missing;
    // The lines, each trimmed, in file order, up to a NUL character if any.
    QStringList lines;
    // Read to its end with no NUL before it: only such a file may be replaced.
    bool whole = false;
    qint64 size = 0;
    quint64 checksum = 0;
    FileAccess::Stamp stamp;
    QString error;

    bool read() const { return status == FileAccess::ReadResult::Read; }
    bool exists() const { return status != FileAccess::ReadResult::Missing; }
};

// Everything known of a day file after reading it.
Content Load(const QString& path);

// The lines of the file; the reason when the file is missing or cannot be
// read.
Result<QStringList> Read(const QString& path);

// Replaces the file with the lines as they stand. The old file stays whole
// until the new one is complete on disk.
Result<> Write(const QString& path, const QStringList& lines);

// Moves a day file that must not be replaced out of the way, under a name of
// its own beside it. Returns the new path.
Result<QString> MoveAside(const QString& path);

// Decoding and line cutting of a file's bytes, byte-order marks included;
// whole tells whether no NUL cut the text short.
QStringList Parse(QByteArrayView bytes, bool* whole = nullptr);
// Whether the bytes have a byte-order mark; without one they are the code
// page's, one character a byte.
bool HasMark(QByteArrayView bytes);
// The first CR, LF or NUL from p on, or end: sixteen bytes at a time where
// the processor can, as memchr looks for one byte. One pass finds all three,
// where a memchr for each would pass over every line twice or more.
const char* NextBreak(const char* p, const char* end);

// The code page's bytes cut into lines as Parse cuts them (CR LF, CR or LF,
// each trimmed, up to the first NUL byte), without decoding them. Returns
// whether no NUL cut the text short. A template, so that a count over a
// year of lines makes no call per line.
template <typename Line> bool ForEachAnsiLine(QByteArrayView bytes, Line&& line)
{
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    const char* start = data;
    while (start < end) {
        const char* stop = NextBreak(start, end);
        // The code page keeps the characters up to U+0020 at their own
        // values, so trimming can work on the bytes.
        const char* first = start;
        const char* last = stop;
        while (first < last && static_cast<unsigned char>(*first) <= 0x20)
            ++first;
        while (last > first && static_cast<unsigned char>(last[-1]) <= 0x20)
            --last;
        const bool nul = stop != end && *stop == '\0';
        // Text cut short by a NUL ends there: nothing before it, no line.
        if (!nul || stop != start)
            line(QByteArrayView(first, last - first));
        if (stop == end || nul)
            return !nul;
        start = stop + 1;
        if (*stop == '\r' && start < end && *start == '\n')
            ++start;
    }
    return true;
}

QByteArray Format(const QStringList& lines);

} // namespace DayFile
