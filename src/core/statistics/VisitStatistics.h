#pragma once

#include "core/privacy/AnonymousCounts.h"
#include "core/text/Result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

// The figures a desk manager looks at over a period: visits per day, week or
// month, entries per hour, visits per weekday and the length of stay, from
// the day files and, for days whose file is gone, from the anonymous counts
// kept when it was deleted.
namespace VisitStatistics {

// The classes of the length of stay: under 15 minutes, 15-30, 30-60,
// 1-2 hours, 2-4 hours, over 4 hours, and no exit recorded.
inline constexpr int StayClasses = 7;
inline constexpr int NoExit = StayClasses - 1;
const QStringList& StayLabels();
// The class of a visit; -1 for an exit whose length cannot be told.
int StayClass(const AnonymousCounts::Visit& visit);

// One day as counted: its counts and, when it was read from its file, its
// visits by length of stay (a day kept only as counts has its visits without
// exit alone).
struct Day
{
    AnonymousCounts::DayCounts counts;
    std::array<int, StayClasses> stays{};
    bool fromFile = true;
};

// A day's visit lines counted.
Day CountLines(const QDate& date, const QStringList& lines);
// A day file's bytes counted as its lines would be, without decoding the
// code page's bytes into text.
Day CountBytes(const QDate& date, QByteArrayView bytes);
// A day kept only as its counts.
Day FromCounts(const AnonymousCounts::DayCounts& counts);

// How the visits over the period are grouped into bars.
enum class Step { Day, Week, Month };
// By day up to 92 days, by week (from Monday) beyond, by month from two years.
Step StepFor(const QDate& first, const QDate& last);

struct Bar
{
    QString label;
    double value = 0;
};

struct Summary
{
    QDate first;
    QDate last;
    Step step = Step::Day;
    QList<Bar> periods;
    std::array<int, 24> hours{};
    int busiestHour = -1;             // none without entries
    std::array<double, 7> weekdays{}; // Monday first: average visits per such day
    std::array<int, StayClasses> stays{};

    int visits = 0;
    int daysWithVisits = 0;
    int daysInPeriod = 0;
    QDate busiestDay; // invalid without visits
    int busiestDayVisits = 0;
    int withExit = 0;
    qint64 minutesOfStay = 0;
    // The days whose file could not be read, left out.
    QList<QDate> unread;
    // Days counted from the anonymous counts, their files gone.
    int daysFromCounts = 0;
    // The visits of the period of equal length just before.
    int previousVisits = 0;

    double averagePerDay() const;
    // Minutes, over the visits with an exit; 0 without.
    double averageStay() const;
    // Percent against the period before; nothing when it had no visits.
    std::optional<double> change() const;
};

// The period before of equal length.
QDate PreviousFirst(const QDate& first, const QDate& last);

// The summary of the days of first..last (days missing count as none); the
// days before first count for the period before.
Summary Summarise(const QDate& first, const QDate& last, const QMap<QDate, Day>& days,
                  const QList<QDate>& unread = {});

// One row per day of the period that was counted, in the anonymous counts'
// own layout: UTF-8 with its mark, ";" between the fields, CR LF.
QByteArray Csv(const QDate& first, const QDate& last, const QMap<QDate, Day>& days);
Result<void> WriteCsv(const QString& path, const QDate& first, const QDate& last,
                      const QMap<QDate, Day>& days);

// The figures as lines of text, as the window and the page show them.
QStringList FigureLines(const Summary& summary);

} // namespace VisitStatistics
