#include "Statistics.h"

#include "platform/FileAccess.h"
#include "platform/ProgramFolder.h"
#include "privacy/TextAppend.h"
#include "register/VisitLine.h"

#include <QSet>
#include <optional>

namespace Statistics {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

constexpr qint64 MinutesPerDay = 24 * 60;
// An exit before the entry that leaves a shorter stay passed midnight.
constexpr qint64 LongestNight = 12 * 60;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The minute of the day of a time written HH:MM; -1 for any other text.
int MinuteOf(QStringView text)
{
    text = text.trimmed();
    if (text.size() != 5 || text[2] != QLatin1Char(':') || !isDigit(text[0]) || !isDigit(text[1]) ||
        !isDigit(text[3]) || !isDigit(text[4]))
        return -1;
    const int hour = (text[0].unicode() - '0') * 10 + (text[1].unicode() - '0');
    const int minute = (text[3].unicode() - '0') * 10 + (text[4].unicode() - '0');
    return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// A column of the line as the visit line's cutting gives it.
QStringView Cut(QStringView line, VisitLine::Column column)
{
    if (line.size() <= column.at)
        return {};
    return line.sliced(column.at, std::min(column.length, line.size() - column.at));
}

// The dates of the lines already written.
std::optional<QSet<QDate>> Counted(QString* error)
{
    const std::optional<QByteArray> bytes =
        FileAccess::ReadIfThere(Path(), FileAccess::MaxReadSize, error);
    if (!bytes)
        return std::nullopt;
    QSet<QDate> dates;
    for (const QString& line : TextAppend::Split(*bytes))
        if (const QDate date = QDate::fromString(line.section(QLatin1Char(';'), 0, 0), DateFormat);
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
    Visit visit;
    const int entry = MinuteOf(Cut(line, VisitLine::EntryTime));
    if (entry >= 0)
        visit.entryHour = entry / 60;
    const QStringView exitText = Cut(line, VisitLine::ExitTime).trimmed();
    if (exitText.isEmpty())
        return visit;
    visit.exited = true;
    const int exit = MinuteOf(exitText);
    if (entry < 0 || exit < 0)
        return visit;
    if (exit >= entry)
        visit.minutes = exit - entry;
    else if (exit + MinutesPerDay - entry < LongestNight)
        visit.minutes = exit + MinutesPerDay - entry;
    return visit;
}

void Add(DayCounts& counts, const Visit& visit)
{
    ++counts.visits;
    if (visit.entryHour >= 0)
        ++counts.entriesPerHour[size_t(visit.entryHour)];
    if (!visit.exited)
        return;
    ++counts.withExit;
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
    QByteArray line = counts.date.toString(DateFormat).toLatin1();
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
    if (fields.size() != 28)
        return std::nullopt;
    DayCounts counts;
    counts.date = QDate::fromString(fields[0], DateFormat);
    if (!counts.date.isValid())
        return std::nullopt;
    bool ok = true;
    const auto number = [&ok](const QString& field) {
        bool read = false;
        const qint64 value = field.toLongLong(&read);
        ok = ok && read && value >= 0;
        return value;
    };
    counts.visits = int(number(fields[1]));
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
    QString error;
    const std::optional<QByteArray> bytes =
        FileAccess::ReadIfThere(Path(), FileAccess::MaxReadSize, &error);
    if (!bytes)
        return Failure{error};
    QList<DayCounts> days;
    for (const QString& line : TextAppend::Split(*bytes))
        if (const std::optional<DayCounts> counts = Parse(line))
            days.append(*counts);
    return days;
}

bool Append(const QList<DayCounts>& days, QString* error)
{
    const std::optional<QSet<QDate>> counted = Counted(error);
    if (!counted)
        return false;
    QByteArray lines;
    QSet<QDate> added;
    for (const DayCounts& day : days) {
        if (counted->contains(day.date) || added.contains(day.date))
            continue;
        added.insert(day.date);
        lines += Line(day);
    }
    if (lines.isEmpty())
        return true;
    return TextAppend::Lines(Path(), Heading(), lines, error);
}

} // namespace Statistics
