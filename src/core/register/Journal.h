#pragma once

#include "core/io/FilePrimitives.h"
#include "core/text/Result.h"

#include <QList>
#include <QStringList>

// The recovery file of today's register: a journal of the changes made to
// the list since it was loaded, one self-checking record each, appended and
// synced as each change is made. A record torn by a crash is ignored. When the journal grows past
// the size of the list it is replaced by a whole copy of the list.
class Journal
{
public:
    // The day file the journal was started from, as it was read.
    struct Base
    {
        bool exists = false;
        qint64 size = 0;
        quint64 checksum = 0;

        bool operator==(const Base&) const = default;
    };

    struct Change
    {
        enum Kind : char { Append = 'A', Replace = 'R', Remove = 'D' };
        Kind kind = Append;
        int index = -1;
        QString line; // the new line (Append, Replace)
        QString old;  // the line that was there (Replace, Remove)
    };

    struct Content
    {
        enum Status { Missing, Empty, Read, Unusable };
        Status status = Missing;
        // Something else than a torn last record failed its check, or the
        // journal's mark or header is missing: the sound records are all
        // there, but the file must be kept as it is.
        bool damaged = false;
        bool hasBase = false;
        Base base;
        // The whole list at the last compaction; the changes apply to it
        // instead of to the day file.
        bool hasSnapshot = false;
        QStringList snapshot;
        QList<Change> changes;
        // A save was about to write the day file with these bytes.
        bool committed = false;
        Base saved;
        // The bytes up to the end of the last sound record.
        qint64 validSize = 0;
        QString error;
    };

    static QString PathFor(const QString& dayFilePath);

    // Every sound record of the journal, in order; a torn last record is
    // left out. Damage anywhere else is reported, and the records after it
    // are read all the same.
    static Content Read(const QString& path);

    // The changes applied to lines, in order. A change whose line is no
    // longer where it was is looked for by its text; a replaced line that is
    // not found is added at the end, so that nothing written is lost.
    static QStringList Apply(QStringList lines, const QList<Change>& changes);

    // The list a journal gives back: its last whole copy, or else the day
    // file it was started from, with its changes applied.
    static QStringList Replay(const Content& journal, const QStringList& dayFileLines);

    explicit Journal(QString path = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void setPath(const QString& path);
    QString path() const { return m_path; }
    bool started() const { return m_started; }
    qint64 size() const { return m_size; }

    // Begins an empty journal on the base, replacing any file there.
    Result<> Start(const Base& base);
    // Continues the journal found at the path, m_size bytes long.
    void Continue(qint64 size);
    Result<> Record(const Change& change);
    // Replaces the journal with the whole list on the same base.
    Result<> Compact(const Base& base, const QStringList& lines);
    // Marks that the day file is about to be replaced by bytes of this kind.
    Result<> Commit(const Base& saved);
    // Closes and removes the journal.
    Result<> Remove();
    void Close();

private:
    Result<> Append(const QByteArray& record);
    Result<> Replace(const QByteArray& bytes);

    QString m_path;
    bool m_started = false;
    qint64 m_size = 0;
    FileSystem::File m_file;
};
