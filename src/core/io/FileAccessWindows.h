#pragma once

#include <QByteArrayView>
#include <QString>

// The Windows side of reading and writing the program's files: only regular
// files on a disk are opened (no folder, no link or other reparse point, no
// device or pipe), every byte is written and flushed, and a rename goes
// through to the disk before it counts.
namespace FileAccess::Windows {

enum class Open { Read, WriteExisting, CreateAlways };

// An open file; closed when it goes out of scope.
class File
{
public:
    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens path without following a reparse point and checks that it is a
    // regular file on a disk. False, with the reason, otherwise; missing()
    // then tells whether nothing stood at the path.
    bool Open(const QString& path, Windows::Open how, QString* reason);
    bool Close(QString* reason = nullptr);
    bool missing() const { return m_missing; }

    // The size and last-write time (nanoseconds since 1970) of the open file.
    bool Measure(qint64* size, qint64* modifiedNs, QString* reason) const;
    // Reads up to room bytes; the count read (0 at the end), or -1.
    qint64 Read(char* into, qint64 room, QString* reason);
    // Writes every byte at offset at, or where the file stands when at is
    // negative, then flushes the file's buffers to the disk.
    bool WriteAllAndFlush(QByteArrayView bytes, qint64 at, QString* reason);

private:
    void* m_handle = nullptr;
    bool m_missing = false;
    QString m_path;
};

// Gives temporary the name path, replacing what stood there, written
// through to the disk.
bool ReplaceWith(const QString& temporary, const QString& path, QString* reason);
// Renames path to target, which must not exist (taken tells when it did); a
// link moves as a link.
bool Rename(const QString& path, const QString& target, QString* reason, bool* taken = nullptr);
bool Delete(const QString& path);

// A FILETIME (100-nanosecond ticks since 1601, in two halves) as
// nanoseconds since 1970, as the modification times of POSIX systems read.
qint64 NsSince1970(quint32 high, quint32 low);

// The system's text for the calling thread's last error.
QString LastReason();

} // namespace FileAccess::Windows
