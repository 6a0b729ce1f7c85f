#pragma once

#include "core/archive/DayScan.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

// A search for a text in the day files of a period: every line of every day,
// days in calendar order, lines in file order. Letters match in either case,
// accented ones included ("È" is "è"); an accent is never dropped ("e" is not
// "è"). Day files are only read.
//
// It runs a day at a time (SearchDay) or every day left (Run) where it is
// called, or on a thread of its own (Start), which a window asks for its
// progress and may stop at any moment: stopping never waits for a read in
// progress, whose day is then left out. A run looks at two days at once on
// two threads; the rows stay in calendar order.
class ArchiveSearch
{
public:
    using DayBytes = DayScan::DayBytes;
    using DayReader = DayScan::DayReader;

    // Where the progress of a search stands at one moment.
    struct Progress
    {
        qint64 daysSearched = 0;
        qsizetype rowsFound = 0;
        int daysFound = 0;
        int daysUnread = 0;
        bool finished = false;
    };

    ArchiveSearch(const QString& text, const QDate& first, const QDate& last);
    // Stops a search running on its thread without waiting for it.
    ~ArchiveSearch();
    ArchiveSearch(const ArchiveSearch&) = delete;
    ArchiveSearch& operator=(const ArchiveSearch&) = delete;

    // Searches the next day of the period; nothing once the last day is done.
    void SearchDay();
    // Searches every day left.
    void Run();

    // Searches every day left on a thread of its own; finished() tells the end.
    void Start();
    // Ends a search started with Start at once: the days done stay, the rest
    // is left, a read in progress is abandoned. Nothing if none runs.
    void Stop();

    bool atEnd() const;
    // True once a started search has done its last day or was stopped.
    bool finished() const;
    Progress progress() const;
    QDate first() const { return m_scan.first(); }
    // The last day searched; before the first day while none is.
    QDate lastSearched() const;
    qint64 daysSearched() const;
    qint64 daysInPeriod() const { return m_scan.daysInPeriod(); }

    // The lines found, each as a row: its day's date, three blanks, the line.
    QStringList rows() const;
    // The days with at least one line found.
    int daysFound() const;
    // The days whose file exists but could not be read: left out.
    int daysUnread() const;

    // A row as the results show it.
    static QString Row(const QDate& date, const QString& line);
    // The parts of a row: its date and its line.
    static QDate RowDate(const QString& row);
    static QString RowLine(const QString& row);

    // The text as the search compares it: every letter in its small form.
    static QString Fold(const QString& text);

    // How each day's file is read; the day file reader when empty.
    static void setDayReaderForTests(DayReader reader);

private:
    // What was found; kept under the scan's lock.
    struct Found
    {
        QStringList rows;
        int days = 0;
    };

    std::shared_ptr<Found> m_found;
    DayScan m_scan;
};
