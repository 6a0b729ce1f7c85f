#include "core/archive/DayScan.h"

#include "core/io/AsideThread.h"
#include "core/io/FileAccess.h"
#include "core/register/VisitLine.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

DayScan::DayReader& readerForTests()
{
    static DayScan::DayReader reader;
    return reader;
}

DayScan::DayBytes readDayFile(const QString& path)
{
    FileAccess::ReadResult file = FileAccess::ReadWhole(path);
    DayScan::DayBytes day;
    day.exists = file.status != FileAccess::ReadResult::Missing;
    if (file.ok())
        day.bytes = std::move(file.bytes);
    return day;
}

} // namespace

// What the scan and its thread share. The thread reads a day outside the lock
// and keeps what it found under it, unless it was told to stop.
struct DayScan::State
{
    // Days taken ahead of the next one to keep, at most: enough to keep both
    // cores busy when days differ in size, and no more held while a read is
    // slow.
    static constexpr qint64 Ahead = 8;

    QDate last;
    DayReader read;
    Look look;
    std::atomic<bool> stop = false;

    std::mutex mutex;
    // Told when a day is kept or the scan is stopped.
    std::condition_variable moved;
    QDate next;
    int daysUnread = 0;
    bool finished = false;
    bool threadDone = false;

    // A day looked at by a worker of Run, waiting for the days before it.
    struct Looked
    {
        Keep keep;
        bool unread = false;
    };
    // The first day no worker of Run has taken.
    QDate taken;
    std::map<QDate, Looked> looked;
    // A look that saw the stop: no day after it is kept.
    bool halted = false;

    bool Next()
    {
        QDate day;
        {
            const std::lock_guard lock(mutex);
            if (next > last || stop)
                return false;
            day = next;
        }
        const DayBytes file = read(VisitLine::DayFilePath(day));
        const std::optional<Keep> keep = look(day, file, stop);
        if (!keep)
            return false;
        const std::lock_guard lock(mutex);
        if (stop)
            return false;
        next = day.addDays(1);
        // A day without a register is no failure; one that cannot be read is
        // logged by the reader and counted.
        if (!file.bytes && file.exists)
            ++daysUnread;
        if (*keep)
            (*keep)();
        return true;
    }

    // Every day left, on this thread and one more: each takes the next day
    // not taken, and whichever has looked at the next day to keep keeps it
    // and those after it that are done, so that days are kept in calendar
    // order as Next keeps them.
    void Run()
    {
        bool alone = false;
        {
            const std::lock_guard lock(mutex);
            alone = next >= last;
            taken = next;
            looked.clear();
            halted = false;
        }
        if (alone) {
            while (Next()) {
            }
            return;
        }
        // Without a second thread, this one does every day by itself.
        std::jthread helper;
        try {
            helper = AsideThread::Start([this] { Work(); });
        } catch (const std::system_error&) {
        }
        Work();
        if (helper.joinable())
            helper.join();
    }

    void Work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            moved.wait(lock, [this] {
                return stop || halted || next.daysTo(taken) < Ahead || taken > last;
            });
            if (stop || halted || taken > last)
                return;
            const QDate day = taken;
            taken = day.addDays(1);
            lock.unlock();
            const DayBytes file = read(VisitLine::DayFilePath(day));
            std::optional<Keep> keep = look(day, file, stop);
            lock.lock();
            if (!keep) {
                halted = true;
                moved.notify_all();
                return;
            }
            looked[day] = {std::move(*keep), !file.bytes && file.exists};
            for (auto at = looked.find(next); at != looked.end() && !stop; at = looked.find(next)) {
                next = next.addDays(1);
                if (at->second.unread)
                    ++daysUnread;
                if (at->second.keep)
                    at->second.keep();
                looked.erase(at);
            }
            moved.notify_all();
        }
    }

    // Tells the workers of Run, and Next, to stop.
    void RequestStop()
    {
        stop = true;
        // Through the lock, so that no worker misses it between its look at
        // stop and its wait.
        {
            const std::lock_guard lock(mutex);
        }
        moved.notify_all();
    }

    void RunToTheEnd()
    {
        Run();
        const std::lock_guard lock(mutex);
        finished = true;
        threadDone = true;
    }

    bool Done()
    {
        const std::lock_guard lock(mutex);
        return threadDone;
    }
};

DayScan::DayScan(const QDate& first, const QDate& last, Look look)
    : m_state(std::make_shared<State>()), m_first(first), m_last(last)
{
    m_state->last = last;
    m_state->next = first;
    m_state->look = std::move(look);
    m_state->read = readerForTests() ? readerForTests() : DayReader(readDayFile);
}

namespace {

// The threads scans run on, each with the state it shares, until joined: a
// finished one when the next scan starts, any other when the program ends.
class Threads
{
public:
    ~Threads() { StopAll(); }

    void Start(const std::shared_ptr<DayScan::State>& state)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_running, [](Running& r) {
            if (!r.state->Done())
                return false;
            r.thread.join();
            return true;
        });
        m_running.push_back({state, std::thread([state] { state->RunToTheEnd(); })});
    }

    void StopAll()
    {
        std::vector<Running> running;
        {
            const std::lock_guard lock(m_mutex);
            running.swap(m_running);
        }
        for (Running& r : running)
            r.state->RequestStop();
        for (Running& r : running)
            r.thread.join();
    }

    int Left()
    {
        const std::lock_guard lock(m_mutex);
        return int(m_running.size());
    }

private:
    struct Running
    {
        std::shared_ptr<DayScan::State> state;
        std::thread thread;
    };
    std::mutex m_mutex;
    std::vector<Running> m_running;
};

Threads& threads()
{
    static Threads all;
    return all;
}

} // namespace

DayScan::~DayScan()
{
    Stop();
}

bool DayScan::Next()
{
    return m_state->Next();
}

void DayScan::Run()
{
    m_state->Run();
}

void DayScan::Start()
{
    if (std::exchange(m_started, true))
        return;
    threads().Start(m_state);
}

void DayScan::StopAll()
{
    threads().StopAll();
}

int DayScan::ThreadsLeft()
{
    return threads().Left();
}

void DayScan::Stop()
{
    m_state->RequestStop();
    const std::lock_guard lock(m_state->mutex);
    m_state->finished = true;
}

bool DayScan::atEnd() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->next > m_last;
}

bool DayScan::finished() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

void DayScan::Locked(const std::function<void(const Counts&)>& f) const
{
    const std::lock_guard lock(m_state->mutex);
    f({m_first.daysTo(m_state->next), m_state->daysUnread, m_state->finished});
}

DayScan::Counts DayScan::counts() const
{
    Counts now;
    Locked([&now](const Counts& counts) { now = counts; });
    return now;
}

QDate DayScan::lastDone() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->next.addDays(-1);
}

void DayScan::setDayReaderForTests(DayReader reader)
{
    readerForTests() = std::move(reader);
}
