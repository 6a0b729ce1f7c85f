#pragma once

#include "platform/FileAccess.h"
#include "register/Journal.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The life of today's list on disk: which file the list starts from, the
// recovery journal of every change, and the save. A day file is never
// replaced unless it was read whole and is still what was read; otherwise it
// is kept aside under a name of its own first.
class TodayRegister
{
public:
    struct Kept
    {
        enum Why { Unread, Outside };
        Why why = Unread;
        QString path; // where the file now is
    };

    struct Loaded
    {
        QStringList lines;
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

    TodayRegister() = default;

    // Reads the list of the day file at path, or the recovery journal left
    // beside it by a run that did not end well.
    Loaded Load(const QString& dayFilePath);

    // Each change of the list, recorded as it is made; false, with the
    // reason, when the recovery journal could not be updated.
    bool Added(const QString& line, const QStringList& list, QString* error = nullptr);
    bool Replaced(int index, const QString& old, const QString& line, const QStringList& list,
                  QString* error = nullptr);
    bool Removed(int index, const QString& old, const QStringList& list, QString* error = nullptr);

    // Writes the list to the day file and ends the journal. A day file
    // changed by someone else since it was read is kept aside first.
    bool Save(const QStringList& lines, QList<Kept>* kept = nullptr, QString* error = nullptr);

    QString path() const { return m_path; }
    // Something in the list differs from the day file as read.
    bool changed() const { return m_changed; }

    // At start-up: removes the temporary files that interrupted saves left,
    // then rebuilds the day file of every other day that a recovery journal
    // was left for. Returns the days whose journal was found damaged.
    static QList<Damaged> StartUp(const QDate& today);
    static void RemoveStrayTemporaries();
    static QList<Damaged> RestoreOtherDays(const QDate& today);

private:
    bool Record(const Journal::Change& change, const QStringList& list, QString* error);
    bool KeepAside(Kept::Why why, QList<Kept>* kept, QString* error);
    bool KeepDamagedJournal(QString* kept, QString* error);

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
    // A damaged journal could not be moved aside: nothing replaces it.
    bool m_journalToKeep = false;
    bool m_changed = false;
    qint64 m_compactAt = 0;
};
