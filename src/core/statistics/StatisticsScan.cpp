/*
 * Counts the visits of a period and of the one before it by giving DayScan a function that turns
 * each day into counts. Results gather in a Found shared with that function, and the accessors
 * copy it inside DayScan's Locked, as any new access must. A summary can therefore be asked for
 * while the scan runs.
 */
#include "core/statistics/StatisticsScan.h"

using VisitStatistics::Day;

StatisticsScan::StatisticsScan(const QDate& first, const QDate& last)
    : m_first(first), m_last(last), m_found(std::make_shared<Found>())
{
    QMap<QDate, AnonymousCounts::DayCounts> kept;
    // A failure is logged by the read; the figures say that the kept counts
    // were left out.
    const Result<QList<AnonymousCounts::DayCounts>> counts = AnonymousCounts::ReadAll();
    if (counts) {
        for (const AnonymousCounts::DayCounts& day : *counts)
            kept.insert(day.date, day);
    } else {
        m_keptUnread = true;
    }
    // The scan begins at the earlier period, so its progress covers twice the days asked for.
    m_scan = std::make_unique<DayScan>(
        VisitStatistics::PreviousFirst(first, last), last,
        [found = m_found, kept = std::move(kept)](const QDate& date, const DayScan::DayBytes& file,
                                                  const std::atomic<bool>&) -> DayScan::Keep {
            if (file.bytes) {
                // Counting happens here; only the storing is left to the function handed back to
                // DayScan.
                return [found, day = VisitStatistics::CountBytes(date, *file.bytes)] {
                    found->days.insert(day.counts.date, day);
                };
            }
            // A file that is there but unread is reported, even if kept counts exist for its day.
            if (file.exists)
                return [found, date] { found->unread.append(date); };
            const auto it = kept.constFind(date);
            // Neither file nor kept counts: the day is left out.
            if (it == kept.cend())
                return {};
            return [found, day = VisitStatistics::FromCounts(*it)] {
                found->days.insert(day.counts.date, day);
            };
        });
}

void StatisticsScan::Run()
{
    m_scan->Run();
}

void StatisticsScan::Start()
{
    m_scan->Start();
}

void StatisticsScan::Stop()
{
    m_scan->Stop();
}

bool StatisticsScan::finished() const
{
    return m_scan->finished();
}

StatisticsScan::Progress StatisticsScan::progress() const
{
    const DayScan::Counts counts = m_scan->counts();
    return {counts.daysDone, m_scan->daysInPeriod(), counts.daysUnread, counts.finished};
}

QDate StatisticsScan::lastDone() const
{
    return m_scan->lastDone();
}

QMap<QDate, Day> StatisticsScan::days() const
{
    QMap<QDate, Day> days;
    m_scan->Locked([&](const DayScan::Counts&) { days = m_found->days; });
    return days;
}

VisitStatistics::Summary StatisticsScan::summary() const
{
    // Copied under the lock and summed up outside it, so the scan is not held up.
    Found found;
    m_scan->Locked([&](const DayScan::Counts&) { found = *m_found; });
    return VisitStatistics::Summarise(m_first, m_last, found.days, found.unread);
}
