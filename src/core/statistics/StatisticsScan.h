#pragma once

#include "core/archive/DayScan.h"
#include "core/statistics/VisitStatistics.h"

#include <memory>

// The counts of a period and of the period of equal length before it, read
// from the day files in calendar order, two days at once, where it is called
// or on a thread of its own that a window may stop at any moment (see
// DayScan). A day whose file is gone is taken from the anonymous counts kept
// when it was deleted; a day in both counts once, from its file.
class StatisticsScan
{
public:
    struct Progress
    {
        qint64 daysDone = 0;
        qint64 daysInScan = 0;
        int daysUnread = 0;
        bool finished = false;
    };

    StatisticsScan(const QDate& first, const QDate& last);

    void Run();
    void Start();
    void Stop();

    bool finished() const;
    Progress progress() const;
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // The last day read; before the first day of the scan while none is.
    QDate lastDone() const;
    // True when the anonymous counts were there but could not be read.
    bool keptUnread() const { return m_keptUnread; }

    // The days counted so far, those of the period before included.
    QMap<QDate, VisitStatistics::Day> days() const;
    // The summary of the days counted so far.
    VisitStatistics::Summary summary() const;

private:
    struct Found
    {
        QMap<QDate, VisitStatistics::Day> days;
        QList<QDate> unread;
    };

    QDate m_first;
    QDate m_last;
    bool m_keptUnread = false;
    std::shared_ptr<Found> m_found;
    std::unique_ptr<DayScan> m_scan;
};
