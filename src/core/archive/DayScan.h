#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The day files of a period read and each looked at by its owner, and what
// the owner keeps of them kept in calendar order: a day at a time where it is
// called (Next), or every day left where it is called (Run) or on a thread of
// its own (Start), two days at a time on two threads; a window asks for its
// progress and may stop it at any moment.
// Stopping never waits for a read in progress, whose day is then left out;
// the threads are kept, and joined before the program ends (StopAll).
// Day files are only read.
class DayScan
{
public:
    // What a day's file gave: its bytes, or nothing with `exists` telling
    // whether a file stood there that could not be read.
    struct DayBytes
    {
        std::optional<QByteArray> bytes;
        bool exists = false;
    };
    using DayReader = std::function<DayBytes(const QString& path)>;

    // What the owner keeps of a day; it runs under the scan's lock.
    using Keep = std::function<void()>;
    // Looks at a day outside the lock and tells what to keep of it, or
    // nothing when stop was seen in the middle of it. Two days may be looked
    // at at once, on two threads.
    using Look = std::function<std::optional<Keep>(const QDate& day, const DayBytes& file,
                                                   const std::atomic<bool>& stop)>;

    // Where the scan stands at one moment.
    struct Counts
    {
        qint64 daysDone = 0;
        int daysUnread = 0;
        bool finished = false;
    };

    DayScan(const QDate& first, const QDate& last, Look look);
    // Stops a scan running on its thread without waiting for it; the thread
    // is joined later.
    ~DayScan();
    DayScan(const DayScan&) = delete;
    DayScan& operator=(const DayScan&) = delete;

    // Reads the next day; false once the last day is done or the scan stopped.
    bool Next();
    // Reads every day left.
    void Run();
    // Reads every day left on a thread of its own; finished() tells the end.
    void Start();
    // Ends a scan at once: the days done stay, the rest is left, a read in
    // progress is abandoned.
    void Stop();

    bool atEnd() const;
    bool finished() const;
    Counts counts() const;
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // The last day done; before the first day while none is.
    QDate lastDone() const;
    qint64 daysInPeriod() const { return m_first.daysTo(m_last) + 1; }

    // Calls f with the counts under the lock that the days are kept under,
    // so that what the owner kept and the counts agree.
    void Locked(const std::function<void(const Counts&)>& f) const;

    // How each day's file is read; the day file reader when empty.
    static void setDayReaderForTests(DayReader reader);

    // Stops every scan and waits for the end of every thread that scans
    // ran on, a read in progress included: when the program ends.
    static void StopAll();
    // The threads of scans that are not joined yet.
    static int ThreadsLeft();

    struct State;

private:
    std::shared_ptr<State> m_state;
    QDate m_first;
    QDate m_last;
    bool m_started = false;
};
