/*
 * Turns a day's register lines into plain totals and keeps them as one semicolon-separated line a
 * day in Statistiche.csv. Count reads the lines that are not blank into visits and adds them up;
 * Line writes the totals, and Append puts them in the file for days not yet there. ReadAll goes
 * the other way through Parse. Heading, Line and Parse share one order of 28 fields and have to
 * change together.
 */
#include "core/privacy/AnonymousCounts.h"

#include "core/io/FileAccess.h"
#include "core/io/ProgramFolder.h"
#include "core/privacy/TextAppend.h"
#include "core/privacy/VisitTimes.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace AnonymousCounts {

namespace {

// The dates of the lines already written.
Result<QSet<QDate>> Counted()
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    QSet<QDate> dates;
    // The heading falls out, since Data is not a date. The first field alone decides, so a day
    // whose numbers are damaged still counts as written, though ReadAll leaves it out.
    for (const QString& line : TextAppend::Split(*bytes))
        if (const QDate date = FormatSettings::StrToDate(line.section(QLatin1Char(';'), 0, 0));
            date.isValid())
            dates.insert(date);
    return dates;
}

} // namespace

QString Path()
{
    return ProgramFolder::path() + QStringLiteral("Statistiche.csv");
}

Visit Read(QStringView line)
{
    return VisitTimes::Read(line);
}

Visit Read(QLatin1StringView line)
{
    return VisitTimes::Read(line);
}

void Add(DayCounts& counts, const Visit& visit)
{
    ++counts.visits;
    // A negative hour stands for none: the visit still counts, so the hours can add up to less
    // than visits.
    if (visit.entryHour >= 0)
        ++counts.entriesPerHour[size_t(visit.entryHour)];
    if (!visit.exited)
        return;
    ++counts.withExit;
    // minutes may be missing even with an exit; withExit then grows and the stay does not.
    if (visit.minutes)
        counts.minutesOfStay += *visit.minutes;
}

DayCounts Count(const QDate& date, const QStringList& lines)
{
    DayCounts counts;
    counts.date = date;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            Add(counts, Read(line));
    return counts;
}

QByteArray Heading()
{
    QByteArray heading = "Data;Visite";
    for (int hour = 0; hour < 24; ++hour)
        heading += ";Ingressi ore " + QByteArray::number(hour).rightJustified(2, '0');
    return heading + ";Visite con uscita;Minuti di permanenza\r\n";
}

QByteArray Line(const DayCounts& counts)
{
    QByteArray line = FormatSettings::DateToStr(counts.date).toLatin1();
    line += ';' + QByteArray::number(counts.visits);
    for (int entries : counts.entriesPerHour)
        line += ';' + QByteArray::number(entries);
    line += ';' + QByteArray::number(counts.withExit);
    line += ';' + QByteArray::number(counts.minutesOfStay);
    return line + "\r\n";
}

std::optional<DayCounts> Parse(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(';'));
    // Date, visits, 24 hours, visits with exit and minutes: 1 + 1 + 24 + 1 + 1 = 28.
    if (fields.size() != 28)
        return std::nullopt;
    DayCounts counts;
    counts.date = FormatSettings::StrToDate(fields[0]);
    if (!counts.date.isValid())
        return std::nullopt;
    bool ok = true;
    const auto number = [&ok](const QString& field) {
        bool read = false;
        const qint64 value = field.toLongLong(&read);
        // One unreadable or negative number spoils the whole line, as ok never goes back to true.
        ok = ok && read && value >= 0;
        return value;
    };
    counts.visits = int(number(fields[1]));
    // Hour 0 is field 2 and hour 23 is field 25, just before withExit.
    for (int hour = 0; hour < 24; ++hour)
        counts.entriesPerHour[size_t(hour)] = int(number(fields[2 + hour]));
    counts.withExit = int(number(fields[26]));
    counts.minutesOfStay = number(fields[27]);
    if (!ok)
        return std::nullopt;
    return counts;
}

Result<QList<DayCounts>> ReadAll()
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    QList<DayCounts> days;
    for (const QString& line : TextAppend::Split(*bytes))
        if (const std::optional<DayCounts> counts = Parse(line))
            days.append(*counts);
    return days;
}

Result<> Append(const QList<DayCounts>& days)
{
    const Result<QSet<QDate>> counted = Counted();
    // Without knowing the days already written a day could be added twice, so nothing is written
    // then.
    if (!counted)
        return Failure{counted.reason()};
    QByteArray lines;
    QSet<QDate> added;
    for (const DayCounts& day : days) {
        // The first count for a day wins, whether it is in the file or earlier in days.
        if (counted->contains(day.date) || added.contains(day.date))
            continue;
        added.insert(day.date);
        lines += Line(day);
    }
    if (lines.isEmpty())
        return {};
    return TextAppend::Lines(Path(), Heading(), lines);
}

} // namespace AnonymousCounts
