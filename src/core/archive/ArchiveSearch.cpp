#include "ArchiveSearch.h"

#include "platform/FormatSettings.h"
#include "register/DayFile.h"
#include "register/LineMatch.h"
#include "register/VisitLine.h"

namespace {

const QString Gap = QStringLiteral("   ");
// Lines matched between two looks at a request to stop.
constexpr qsizetype LinesBetweenStops = 4096;

} // namespace

ArchiveSearch::ArchiveSearch(const QString& text, const QDate& first, const QDate& last)
    : m_found(std::make_shared<Found>()),
      m_scan(first, last,
             [found = m_found,
              folded = Fold(text)](const QDate& day, const DayBytes& file,
                                   const std::atomic<bool>& stop) -> std::optional<DayScan::Keep> {
                 QStringList rows;
                 if (file.bytes) {
                     const QStringList lines = DayFile::Parse(*file.bytes);
                     for (qsizetype i = 0; i < lines.size(); ++i) {
                         if (i % LinesBetweenStops == 0 && stop)
                             return std::nullopt;
                         if (LineMatch::ContainsFolded(lines[i], folded))
                             rows.append(Row(day, lines[i]));
                     }
                 }
                 if (rows.isEmpty())
                     return DayScan::Keep();
                 return [found, rows = std::move(rows)] {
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
