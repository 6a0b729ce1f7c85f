/*
 * Collects the lines that contain a text, one day file per SearchDay call, with m_next as the only
 * record of progress. Run repeats that call to the end; a period whose first day is after its last
 * is at its end from the start.
 */
#include "ArchiveSearch.h"

#include "platform/Text.h"
#include "register/DayFile.h"
#include "register/LineMatch.h"
#include "register/VisitLine.h"


namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString Gap = QStringLiteral("   ");

} // namespace

ArchiveSearch::ArchiveSearch(const QString& text, const QDate& first, const QDate& last)
    : m_text(Text::LowerAscii(text)), m_first(first), m_last(last), m_next(first)
{}

void ArchiveSearch::SearchDay()
{
    if (atEnd())
        return;
    const QDate day = m_next;
    // Moved on before the file is read, so that a day without one still counts as searched and Run
    // cannot stick on it.
    m_next = m_next.addDays(1);

    const QString path = VisitLine::DayFilePath(day);
    const std::optional<QStringList> lines = DayFile::Read(path);
    // A day without a register is no failure; one that cannot be read is
    // logged by the reader and left out of the results.
    if (!lines)
        return;
    bool found = false;
    for (const QString& line : *lines) {
        if (!LineMatch::Contains(line, m_text))
            continue;
        m_rows.append(Row(day, line));
        found = true;
    }
    if (found)
        ++m_daysFound;
}

void ArchiveSearch::Run()
{
    while (!atEnd())
        SearchDay();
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
    // The date takes 10 characters and the gap 3, so the line starts at index 13.
    return row.mid(10 + Gap.size());
}
