#include "core/archive/DayScan.h"

#include "core/io/FileAccess.h"
#include "core/register/VisitLine.h"

#include <mutex>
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
    QDate last;
    DayReader read;
    Look look;
    std::atomic<bool> stop = false;

    std::mutex mutex;
    QDate next;
    int daysUnread = 0;
    bool finished = false;
    bool threadDone = false;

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

    void RunToTheEnd()
    {
        while (Next()) {
        }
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
            r.state->stop = true;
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
    while (m_state->Next()) {
    }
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
    m_state->stop = true;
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
