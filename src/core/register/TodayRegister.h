#pragma once

#include "core/io/FileAccess.h"
#include "core/register/Journal.h"
#include "core/register/LineShare.h"
#include "core/text/Result.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

// Today's lines and their life on disk: which file they start from, the
// recovery journal of every change, and the save. The lines change only
// here, each change recorded in the journal as it is made. A day file is never
// replaced unless it was read whole and is still what was read; otherwise it
// is kept aside under a name of its own first.
class TodayRegister : public QObject
{
    Q_OBJECT

public:
    struct Kept
    {
        enum Why { Unread, Outside };
        Why why = Unread;
        QString path; // where the file now is
    };

    struct Loaded
    {
        // The lines come from a file: false when there was none to read.
        bool read = false;
        // The list was rebuilt from a recovery journal.
        bool recovered = false;
        QList<Kept> kept;
        // Where the recovery journal was kept, when it was found damaged:
        // its sound records are in the lines all the same.
        QString damagedJournal;
    };

    struct Damaged
    {
        QDate day;
        QString path;
    };

    using QObject::QObject;

    // Reads the lines of the day file at path, or the recovery journal left
    // beside it by a run that did not end well. A day shared with other
    // desks then shows every desk's lines, the file's own among them, and
    // follows what the other desks change: each of their changes is told as
    // a line added, changed or removed, and the day file written.
    Loaded Load(const QString& dayFilePath);
    bool shared() const { return m_share != nullptr; }
    // Lets the lines go, the file and the journal untouched.
    void Clear();

    const QStringList& lines() const { return m_lines; }
    // The open visits among the lines, counted as they change.
    qsizetype openCount() const { return m_open; }
    QList<qsizetype> openRows() const;

    // The changes of the lines. Each is recorded in the recovery journal
    // before the lines change and the windows are told; one whose record
    // cannot be written is made all the same, once unrecorded() has been
    // emitted, and its result tells the failure. A line added or removed is
    // announced after its record, while the lines are still as they were.
    Result<> Add(const QString& line);
    Result<> SetLine(int index, const QString& line);
    Result<> Remove(int index);

    // Writes the lines to the day file and ends the journal. A day file
    // changed by someone else since it was read is kept aside first.
    Result<> Save(QList<Kept>* kept = nullptr);

    QString path() const { return m_path; }
    // Something in the lines differs from the day file as read.
    bool changed() const { return m_changed; }

    // At start-up: removes the temporary files that interrupted saves left,
    // then rebuilds the day file of every other day that a recovery journal
    // was left for. Returns the days whose journal was found damaged.
    static QList<Damaged> StartUp(const QDate& today);
    static void RemoveStrayTemporaries();
    static QList<Damaged> RestoreOtherDays(const QDate& today);

signals:
    // The lines are about to be loaded or let go, then they were.
    void aboutToReset();
    void reset();
    // The change about to be made could not be recorded in the journal.
    void unrecorded();
    // Each about-to signal comes just before its change, which the
    // matching signal then tells; a line changed is only told.
    void aboutToAddLine(int index);
    void lineAdded(int index);
    void lineChanged(int index);
    void aboutToRemoveLine(int index);
    void lineRemoved(int index);
    // The same change as the text before and after it: before is empty for a
    // line added, after for a line removed.
    void lineTexts(const QString& before, const QString& after);

private:
    Loaded LoadFile(const QString& dayFilePath);
    void Share(LineShare* share);
    void Unshare();
    void Received();
    // Brings the lines to the share's, one line's signals at a time.
    void FollowShare();
    void InsertLine(int index, const QString& key, const QString& line);
    void TakeLine(int index);
    Result<> Record(const Journal::Change& change);
    Result<> WriteRecord(const Journal::Change& change);
    void SetLines(QStringList lines);
    Result<> KeepAside(Kept::Why why, QList<Kept>* kept);
    Result<> KeepJournalAside(const QString& suffix, QString* kept);

    QStringList m_lines;
    qsizetype m_open = 0;
    QString m_path;
    Journal m_journal;
    Journal::Base m_base;
    FileAccess::Stamp m_stamp;
    // The day file could not be read whole and could not be moved aside
    // either: it is moved before anything replaces it.
    bool m_mustKeep = false;
    Kept::Why m_mustKeepWhy = Kept::Unread;
    // A change could not be recorded: the next record is a whole copy.
    bool m_journalBehind = false;
    // The suffix of a damaged or unreadable journal that could not be moved
    // aside: nothing replaces it until it is.
    QString m_journalToKeep;
    bool m_changed = false;
    qint64 m_compactAt = 0;
    // Shared: the share records the changes in place of the journal.
    LineShare* m_share = nullptr;
    QStringList m_keys;
    QMetaObject::Connection m_received;
    QMetaObject::Connection m_gone;
};
