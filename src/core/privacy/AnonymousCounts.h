#pragma once

#include "core/text/Result.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

#include "core/text/Result.h"

// The anonymous counts of the days that are deleted, kept in
// "Statistiche.csv" so that the figures outlive the registers: one line per
// day, ";" between the fields, and no name, pass number or note.
namespace AnonymousCounts {

QString Path();

struct DayCounts
{
    QDate date;
    int visits = 0;
    std::array<int, 24> entriesPerHour{};
    int withExit = 0;
    qint64 minutesOfStay = 0;

    bool operator==(const DayCounts&) const = default;
};

// One visit line as the counts read it: its entry hour when its entry time
// reads as HH:MM, whether an exit is recorded, and the minutes of stay when
// both times read. An exit earlier than the entry is of the next day when the
// stay then lasts less than 12 hours (a visit that passes midnight); any
// other exit before the entry (a typing slip) gives no length.
struct Visit
{
    int entryHour = -1;
    bool exited = false;
    std::optional<qint64> minutes;
};
Visit Read(QStringView line);
// The same of a line of the code page's bytes, one character each.
Visit Read(QLatin1StringView line);

// The counts of a day's visit lines; a line whose times cannot be read is
// counted as a visit and nothing more.
DayCounts Count(const QDate& date, const QStringList& lines);
void Add(DayCounts& counts, const Visit& visit);

QByteArray Heading();
QByteArray Line(const DayCounts& counts);
// A line as Line writes it; nothing for any other text.
std::optional<DayCounts> Parse(const QString& line);

// Every day of the file, in file order; none when there is no file. A line
// that is not a day's counts is passed over.
Result<QList<DayCounts>> ReadAll();

// Appends the days not in the file yet, written and synced; a day already
// there is not counted twice.
Result<> Append(const QList<DayCounts>& days);

} // namespace AnonymousCounts
