#include "core/archive/ArchiveSearch.h"

#include "core/register/DayFile.h"
#include "core/register/LineMatch.h"
#include "core/register/VisitLine.h"
#include "core/text/AnsiCodec.h"
#include "core/text/FormatSettings.h"

#include <cstring>

namespace {

const QString Gap = QStringLiteral("   ");
// Lines matched between two looks at a request to stop.
constexpr qsizetype LinesBetweenStops = 4096;
// Bytes searched between two looks at a request to stop.
constexpr qsizetype BytesBetweenStops = qsizetype(1) << 19;

// The rows of a day in the code page: its bytes searched as they stand, and
// only the lines where the text may be decoded and matched as any line is.
// Lines are cut as DayFile::Parse cuts them: at CR, LF or CR LF, trimmed, the
// text ending at the first NUL. Nothing when stop was seen.
std::optional<QStringList> searchAnsi(const QDate& day, QByteArrayView bytes, const QString& folded,
                                      const LineMatch::AnsiNeedle& needle,
                                      const std::atomic<bool>& stop)
{
    QStringList rows;
    // An empty day's bytes may have no address at all, which memchr must not get.
    if (!needle.possible() || bytes.isEmpty())
        return rows;
    const char* const data = bytes.data();
    const auto* nul = static_cast<const char*>(std::memchr(data, 0, size_t(bytes.size())));
    const char* const end = nul ? nul : data + bytes.size();
    const char* at = data;
    while (at < end) {
        if (stop)
            return std::nullopt;
        const char* window = end - at > BytesBetweenStops ? at + BytesBetweenStops : end;
        const char* hit = needle.Find(at, window, end);
        if (!hit) {
            at = window;
            continue;
        }
        const char* first = hit;
        while (first > data && first[-1] != '\r' && first[-1] != '\n')
            --first;
        const char* const lineEnd = DayFile::NextBreak(hit, end);
        const char* last = lineEnd;
        while (first < last && static_cast<unsigned char>(*first) <= 0x20)
            ++first;
        while (last > first && static_cast<unsigned char>(last[-1]) <= 0x20)
            --last;
        // The byte classes may meet across a line's end, where no line holds
        // the text: the decoded line decides.
        const QString line = AnsiCodec::decode(QByteArrayView(first, last - first));
        if (LineMatch::ContainsFolded(line, folded))
            rows.append(ArchiveSearch::Row(day, line));
        at = lineEnd == end ? end : lineEnd + 1;
    }
    return rows;
}

// The rows of a day with a byte-order mark: every line decoded and matched.
std::optional<QStringList> searchDecoded(const QDate& day, QByteArrayView bytes,
                                         const QString& folded, const std::atomic<bool>& stop)
{
    QStringList rows;
    const QStringList lines = DayFile::Parse(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i % LinesBetweenStops == 0 && stop)
            return std::nullopt;
        if (LineMatch::ContainsFolded(lines[i], folded))
            rows.append(ArchiveSearch::Row(day, lines[i]));
    }
    return rows;
}

} // namespace

ArchiveSearch::ArchiveSearch(const QString& text, const QDate& first, const QDate& last)
    : m_found(std::make_shared<Found>()),
      m_scan(first, last,
             [found = m_found, folded = Fold(text),
              needle = std::make_shared<const LineMatch::AnsiNeedle>(Fold(text))](
                 const QDate& day, const DayBytes& file,
                 const std::atomic<bool>& stop) -> std::optional<DayScan::Keep> {
                 std::optional<QStringList> rows = QStringList();
                 if (file.bytes)
                     rows = DayFile::HasMark(*file.bytes)
                                ? searchDecoded(day, *file.bytes, folded, stop)
                                : searchAnsi(day, *file.bytes, folded, *needle, stop);
                 if (!rows)
                     return std::nullopt;
                 if (rows->isEmpty())
                     return DayScan::Keep();
                 return [found, rows = std::move(*rows)] {
                     found->rows.append(rows);
                     ++found->days;
                 };
             })
{}

ArchiveSearch::~ArchiveSearch() = default;

void ArchiveSearch::SearchDay()
{
    m_scan.Next();
}

void ArchiveSearch::Run()
{
    m_scan.Run();
}

void ArchiveSearch::Start()
{
    m_scan.Start();
}

void ArchiveSearch::Stop()
{
    m_scan.Stop();
}

bool ArchiveSearch::atEnd() const
{
    return m_scan.atEnd();
}

bool ArchiveSearch::finished() const
{
    return m_scan.finished();
}

ArchiveSearch::Progress ArchiveSearch::progress() const
{
    Progress progress;
    m_scan.Locked([&](const DayScan::Counts& counts) {
        progress = {counts.daysDone, m_found->rows.size(), m_found->days, counts.daysUnread,
                    counts.finished};
    });
    return progress;
}

QDate ArchiveSearch::lastSearched() const
{
    return m_scan.lastDone();
}

qint64 ArchiveSearch::daysSearched() const
{
    return progress().daysSearched;
}

QStringList ArchiveSearch::rows() const
{
    QStringList rows;
    m_scan.Locked([&](const DayScan::Counts&) { rows = m_found->rows; });
    return rows;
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
    return FormatSettings::DateToStr(date) + Gap + line;
}

QDate ArchiveSearch::RowDate(const QString& row)
{
    return FormatSettings::StrToDate(row.left(10));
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
    DayScan::setDayReaderForTests(std::move(reader));
}
