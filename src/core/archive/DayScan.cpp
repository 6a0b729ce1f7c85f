#include "DayScan.h"

#include "platform/FileAccess.h"
#include "register/VisitLine.h"

#include <mutex>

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
};

DayScan::DayScan(const QDate& first, const QDate& last, Look look)
    : m_state(std::make_shared<State>()), m_first(first), m_last(last)
{
    m_state->last = last;
    m_state->next = first;
    m_state->look = std::move(look);
    m_state->read = readerForTests() ? readerForTests() : DayReader(readDayFile);
}

DayScan::~DayScan()
{
    Stop();
    if (!m_thread.joinable())
        return;
    bool done;
    {
        const std::lock_guard lock(m_state->mutex);
        done = m_state->threadDone;
    }
    // A thread still in a read goes on alone to its end, holding the state it
    // shares; nothing waits for it.
    if (done)
        m_thread.join();
    else
        m_thread.detach();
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
    if (m_thread.joinable())
        return;
    m_thread = std::thread([state = m_state] {
        while (state->Next()) {
        }
        const std::lock_guard lock(state->mutex);
        state->finished = true;
        state->threadDone = true;
    });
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
