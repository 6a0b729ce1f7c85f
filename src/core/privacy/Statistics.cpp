#include "Statistics.h"

#include "platform/FileAccess.h"
#include "platform/ProgramFolder.h"
#include "privacy/TextAppend.h"
#include "register/VisitLine.h"

#include <QSet>
#include <QTime>
#include <optional>

namespace Statistics {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

QTime TimeOf(const QString& text)
{
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}

// The dates of the lines already written.
Result<QSet<QDate>> Counted()
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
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

DayCounts Count(const QDate& date, const QStringList& lines)
{
    DayCounts counts;
    counts.date = date;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        ++counts.visits;
        const VisitFields visit = VisitLine::Split(line);
        const QTime entry = TimeOf(visit.entryTime);
        if (entry.isValid())
            ++counts.entriesPerHour[size_t(entry.hour())];
        if (visit.exitTime.isEmpty())
            continue;
        ++counts.withExit;
        const QTime exit = TimeOf(visit.exitTime);
        if (entry.isValid() && exit.isValid() && exit >= entry)
            counts.minutesOfStay += entry.secsTo(exit) / 60;
    }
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

Result<> Append(const QList<DayCounts>& days)
{
    const Result<QSet<QDate>> counted = Counted();
    if (!counted)
        return Failure{counted.reason()};
    QByteArray lines;
    QSet<QDate> added;
    for (const DayCounts& day : days) {
        if (counted->contains(day.date) || added.contains(day.date))
            continue;
        added.insert(day.date);
        lines += Line(day);
    }
    if (lines.isEmpty())
        return {};
    return TextAppend::Lines(Path(), Heading(), lines);
}

} // namespace Statistics
