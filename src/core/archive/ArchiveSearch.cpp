#include "ArchiveSearch.h"

#include "register/DayFile.h"
#include "register/LineMatch.h"
#include "register/VisitLine.h"

#include <atomic>
#include <mutex>

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString Gap = QStringLiteral("   ");
// Lines matched between two looks at a request to stop.
constexpr qsizetype LinesBetweenStops = 4096;

ArchiveSearch::DayReader& readerForTests()
{
    static ArchiveSearch::DayReader reader;
    return reader;
}

ArchiveSearch::DayLines readDayFile(const QString& path)
{
    DayFile::Content content = DayFile::Load(path);
    ArchiveSearch::DayLines day;
    day.exists = content.exists();
    if (content.read())
        day.lines = std::move(content.lines);
    return day;
}

} // namespace

// What the search and its thread share. The thread works on a day outside
// the lock and adds what it found under it, unless it was told to stop.
struct ArchiveSearch::State
{
    QString text; // folded
    QDate last;
    DayReader read;
    std::atomic<bool> stop = false;

    mutable std::mutex mutex;
    QDate next;
    QStringList rows;
    int daysFound = 0;
    int daysUnread = 0;
    bool finished = false;
    bool threadDone = false;

    // Searches the next day; false when there is none or the search stopped.
    bool SearchDay()
    {
        QDate day;
        {
            const std::lock_guard lock(mutex);
            if (next > last || stop)
                return false;
            day = next;
        }
        const DayLines file = read(VisitLine::DayFilePath(day));
        QStringList found;
        if (file.lines) {
            const QStringList& lines = *file.lines;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i % LinesBetweenStops == 0 && stop)
                    return false;
                if (LineMatch::ContainsFolded(lines[i], text))
                    found.append(Row(day, lines[i]));
            }
        }
        const std::lock_guard lock(mutex);
        if (stop)
            return false;
        next = day.addDays(1);
        // A day without a register is no failure; one that cannot be read is
        // logged by the reader and counted.
        if (!file.lines && file.exists)
            ++daysUnread;
        if (!found.isEmpty()) {
            rows.append(found);
            ++daysFound;
        }
        return true;
    }
};

ArchiveSearch::ArchiveSearch(const QString& text, const QDate& first, const QDate& last)
    : m_state(std::make_shared<State>()), m_first(first), m_last(last)
{
    m_state->text = Fold(text);
    m_state->last = last;
    m_state->next = first;
    m_state->read = readerForTests() ? readerForTests() : DayReader(readDayFile);
}

ArchiveSearch::~ArchiveSearch()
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

void ArchiveSearch::SearchDay()
{
    m_state->SearchDay();
}

void ArchiveSearch::Run()
{
    while (m_state->SearchDay()) {
    }
}

void ArchiveSearch::Start()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([state = m_state] {
        while (state->SearchDay()) {
        }
        const std::lock_guard lock(state->mutex);
        state->finished = true;
        state->threadDone = true;
    });
}

void ArchiveSearch::Stop()
{
    m_state->stop = true;
    const std::lock_guard lock(m_state->mutex);
    m_state->finished = true;
}

bool ArchiveSearch::atEnd() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->next > m_last;
}

bool ArchiveSearch::finished() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

ArchiveSearch::Progress ArchiveSearch::progress() const
{
    const std::lock_guard lock(m_state->mutex);
    return {m_first.daysTo(m_state->next), m_state->rows.size(), m_state->daysFound,
            m_state->daysUnread, m_state->finished};
}

QDate ArchiveSearch::lastSearched() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->next.addDays(-1);
}

qint64 ArchiveSearch::daysSearched() const
{
    return progress().daysSearched;
}

QStringList ArchiveSearch::rows() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->rows;
}

int ArchiveSearch::daysFound() const
{
    return progress().daysFound;
}

int ArchiveSearch::daysUnread() const
{
    return progress().daysUnread;
}

QString ArchiveSearch::Row(const QDate& date, const QString& line)
{
    return date.toString(DateFormat) + Gap + line;
}

QDate ArchiveSearch::RowDate(const QString& row)
{
    return QDate::fromString(row.left(10), DateFormat);
}

QString ArchiveSearch::RowLine(const QString& row)
{
    return row.mid(10 + Gap.size());
}

QString ArchiveSearch::Fold(const QString& text)
{
    return LineMatch::Fold(text);
}

void ArchiveSearch::setDayReaderForTests(DayReader reader)
{
    readerForTests() = std::move(reader);
}
