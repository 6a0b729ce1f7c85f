/*
 * Turns the visit lines of a day into anonymous counts and keeps those counts as text, one line a
 * day. Count passes the non-blank lines through Read and sums them with Add; Line writes the sums
 * in the field order that Heading names and Parse expects, so the three must change together.
 * Append reads the dates in the file again before it writes, because nothing is held in memory
 * between calls.
 */
#include "Statistics.h"

#include "platform/FileAccess.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "privacy/TextAppend.h"
#include "register/VisitLine.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace Statistics {

namespace {

constexpr int MinutesPerDay = 24 * 60;
// An exit before the entry that leaves a shorter stay passed midnight.
constexpr int LongestNight = 12 * 60;

// The views a line is read through: decoded text, or the code page's bytes,
// one character each, whose characters up to U+007F are ASCII's.
template <typename View> char16_t code(View text, qsizetype at)
{
    // QChar and QLatin1Char both offer unicode(), so the same reading code serves both kinds of
    // view.
    return char16_t(text[at].unicode());
}

// Trimmed as the visit line's fields are: the characters up to U+0020.
template <typename View> View trim(View text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && code(text, begin) <= 0x20)
        ++begin;
    while (end > begin && code(text, end - 1) <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// The minute of the day of a time written HH:MM; -1 for any other text.
template <typename View> int MinuteOf(View text)
{
    // Only the ends are trimmed, and no digit is made up: " 9:05" comes down to four characters
    // and gives -1, while "09:05" gives 545.
    text = trim(text);
    const auto digit = [&text](qsizetype at) {
        const char16_t c = code(text, at);
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    if (text.size() != 5 || code(text, 2) != u':')
        return -1;
    const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0)
        return -1;
    const int hour = h1 * 10 + h2;
    const int minute = m1 * 10 + m2;
    return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// A column of the line as the visit line's cutting gives it.
template <typename View> View Cut(View line, VisitLine::Column column)
{
    // A line that stops before the column gives an empty view, and one that stops inside it gives
    // the part that is there, so short lines are never read past their end.
    if (line.size() <= column.at)
        return {};
    return line.sliced(column.at, std::min(column.length, line.size() - column.at));
}

template <typename View> Visit ReadView(View line)
{
    Visit visit;
    const int entry = MinuteOf(Cut(line, VisitLine::EntryTime));
    if (entry >= 0)
        visit.entryHour = entry / 60;
    const View exitText = trim(Cut(line, VisitLine::ExitTime));
    if (exitText.isEmpty())
        return visit;
    // Text in the exit column counts as an exit even when it is no time; such a visit has an exit
    // but no minutes.
    visit.exited = true;
    const int exit = MinuteOf(exitText);
    if (entry < 0 || exit < 0)
        return visit;
    // Entry 22:30 is 1350 and exit 01:15 is 75: 75 + 1440 - 1350 = 165, under 720, so the stay is
    // 165 minutes. Entry 10:00 with exit 09:00 would give 1380, so the minutes stay unset.
    if (exit >= entry)
        visit.minutes = exit - entry;
    else if (exit + MinutesPerDay - entry < LongestNight)
        visit.minutes = exit + MinutesPerDay - entry;
    return visit;
}

// The dates of the lines already written.
Result<QSet<QDate>> Counted()
{
    // A failed read is passed on and not taken for an empty file, as an empty set would let Append
    // write the same dates again.
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    QSet<QDate> dates;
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
    return ReadView(line);
}

Visit Read(QLatin1StringView line)
{
    return ReadView(line);
}

void Add(DayCounts& counts, const Visit& visit)
{
    ++counts.visits;
    // MinuteOf accepts hours below 24 only, which keeps this index inside the array.
    if (visit.entryHour >= 0)
        ++counts.entriesPerHour[size_t(visit.entryHour)];
    if (!visit.exited)
        return;
    // Counted before the minutes are looked at, so withExit can be higher than the number of stays
    // summed in minutesOfStay.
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
    // The date, the visits, 24 hours, the exits and the minutes make 1 + 1 + 24 + 2 = 28 fields.
    if (fields.size() != 28)
        return std::nullopt;
    DayCounts counts;
    counts.date = FormatSettings::StrToDate(fields[0]);
    if (!counts.date.isValid())
        return std::nullopt;
    // The flag gathers the result of all the number fields and is looked at once, after the last:
    // one field that is negative or no number rejects the whole line.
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
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    QList<DayCounts> days;
    // Lines that Parse refuses are passed over. The heading is one of them: it has 28 fields too,
    // but its names are not numbers.
    for (const QString& line : TextAppend::Split(*bytes))
        if (const std::optional<DayCounts> counts = Parse(line))
            days.append(*counts);
    return days;
}

Result<> Append(const QList<DayCounts>& days)
{
    const Result<QSet<QDate>> counted = Counted();
    if (!counted)
        return Failure{counted.reason()};
    QByteArray lines;
    QSet<QDate> added;
    // The first entry for a date wins, both against the file and within the list. Counted looks at
    // the first field alone, so a line in the file whose other fields are damaged still holds its
    // date.
    for (const DayCounts& day : days) {
        if (counted->contains(day.date) || added.contains(day.date))
            continue;
        added.insert(day.date);
        lines += Line(day);
    }
    // With nothing new the file is left untouched, and none is created for the heading alone.
    if (lines.isEmpty())
        return {};
    return TextAppend::Lines(Path(), Heading(), lines);
}

} // namespace Statistics
