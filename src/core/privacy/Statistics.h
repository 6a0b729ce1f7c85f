#pragma once

#include "platform/Result.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <array>

// The anonymous counts of the days that are deleted, kept in
// "Statistiche.csv" so that the figures outlive the registers: one line per
// day, ";" between the fields, and no name, pass number or note.
namespace Statistics {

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

// The counts of a day's visit lines; a line whose times cannot be read is
// counted as a visit and nothing more.
DayCounts Count(const QDate& date, const QStringList& lines);

QByteArray Heading();
QByteArray Line(const DayCounts& counts);

// Appends the days not in the file yet, written and synced; a day already
// there is not counted twice.
Result<> Append(const QList<DayCounts>& days);

} // namespace Statistics
