#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

// Keeping the registers no longer than the period the desk has set: every
// file that holds visitors' data of a day older than the period (the day
// file, its recovery journal, the copies kept aside, the expected visitors
// and the roll calls of that day) is deleted, the day's anonymous counts
// kept in the statistics first and each deletion in the log of changes.
// Today's files are never among them.
namespace Retention {

// The first day that is kept: the day before today, the months before.
// Invalid when months is 0 (no limit).
QDate Limit(const QDate& today, int months);

struct Day
{
    QDate date;
    QString dayFile;   // the day file's path; empty when only other files are left
    QStringList files; // the path of every file of the day, the day file first
    int visits = -1;   // the lines of the day file; -1 when it cannot be read
    QStringList lines;
};

// The days of the program folder past the period, oldest first.
QList<Day> Due(const QDate& today, int months);

struct Outcome
{
    // The counts could not be written: nothing was deleted.
    QString countError;
    QStringList notRemoved; // the names of the files that are still there
    int daysRemoved = 0;    // the days none of whose files is left
    bool logged = true;     // every deletion reached the log of changes
};

// Counts the days into the statistics, then deletes their files one by one,
// going on after a failure, and syncs the folder; the log of changes records
// each deletion and forgets the events of the days deleted.
Outcome Delete(const QList<Day>& days, const QDate& limit, const QDateTime& now);

} // namespace Retention
