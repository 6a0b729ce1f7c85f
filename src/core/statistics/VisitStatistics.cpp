/*
 * Turns day files or kept counts into a Day of figures, and a map of such days into a summary, a
 * CSV file or lines of Italian text. CountLines and CountBytes both feed add, so text and raw
 * bytes are counted by the same rules. Summarise walks the period one date at a time and fills the
 * bars, weekdays, hours and lengths of stay together. The map may also hold the period before,
 * which counts only towards the comparison.
 */
#include "core/statistics/VisitStatistics.h"

#include "core/io/SafeWrite.h"
#include "core/privacy/TextAppend.h"
#include "core/privacy/VisitTimes.h"
#include "core/register/DayFile.h"
#include "core/text/AnsiCodec.h"
#include "core/text/FormatSettings.h"

#include <QLocale>
#include <algorithm>

namespace VisitStatistics {

namespace {

// The upper bounds, in minutes, of the classes with a length.
constexpr qint64 StayBounds[] = {15, 30, 60, 120, 240};
// Past this many days the bars are weeks.
constexpr qint64 DaysByDay = 92;

QString dateText(const QDate& date)
{
    return FormatSettings::DateToStr(date);
}

QString number(double value, int decimals)
{
    // The Italian locale is fixed, whatever the system's: 12.5 becomes "12,5".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value, 'f', decimals);
}

QString count(qint64 n)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

QString minutesText(double minutes)
{
    // Rounded before it is split, so 59.6 gives "1 h 00 min" and not "60 min"; 125 gives "2 h 05
    // min".
    const qint64 whole = qRound64(minutes);
    if (whole < 60)
        return QStringLiteral("%1 min").arg(whole);
    return QStringLiteral("%1 h %2 min").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The first day of the bar that holds date.
QDate barStart(Step step, const QDate& date)
{
    switch (step) {
    case Step::Week:
        // Qt counts Monday as 1, so a Wednesday (3) goes back two days to its Monday.
        return date.addDays(1 - date.dayOfWeek());
    case Step::Month:
        return QDate(date.year(), date.month(), 1);
    case Step::Day:
        break;
    }
    return date;
}

// Expects a bar's first day, as barStart gives it; from the 31st, adding a month would land on a
// shorter month's last day.
QDate nextBar(Step step, const QDate& start)
{
    switch (step) {
    case Step::Week:
        return start.addDays(7);
    case Step::Month:
        return start.addMonths(1);
    case Step::Day:
        break;
    }
    return start.addDays(1);
}

// A week is labelled with its Monday, which for the first bar may lie before the period.
QString barLabel(Step step, const QDate& start)
{
    return start.toString(step == Step::Month ? QStringLiteral("MM/yyyy")
                                              : QStringLiteral("dd/MM"));
}

void add(Day& day, const AnonymousCounts::Visit& visit)
{
    AnonymousCounts::Add(day.counts, visit);
    // A visit without a class still counts in the day's totals, so the classes may add up to less
    // than the visits.
    if (const int stay = StayClass(visit); stay >= 0)
        ++day.stays[size_t(stay)];
}

} // namespace

// Indexed by what StayClass returns: a change to StayBounds needs the matching change here.
const QStringList& StayLabels()
{
    static const QStringList labels = {
        QStringLiteral("meno di 15 min"), QStringLiteral("15-30 min"), QStringLiteral("30-60 min"),
        QStringLiteral("1-2 h"),          QStringLiteral("2-4 h"),     QStringLiteral("oltre 4 h"),
        QStringLiteral("senza uscita")};
    return labels;
}

int StayClass(const AnonymousCounts::Visit& visit)
{
    if (!visit.exited)
        return NoExit;
    // An exit whose length is not known belongs to no class, which is not the same as having no
    // exit.
    if (!visit.minutes)
        return -1;
    int at = 0;
    // Each bound belongs to the class above it: 30 minutes is not below 15 or 30 but is below 60,
    // giving class 2, "30-60 min". From 240 on, the loop ends and gives 5.
    for (const qint64 bound : StayBounds) {
        if (*visit.minutes < bound)
            return at;
        ++at;
    }
    return at;
}

Day CountLines(const QDate& date, const QStringList& lines)
{
    Day day;
    day.counts.date = date;
    for (const QString& line : lines) {
        // Blank lines are not visits.
        if (line.trimmed().isEmpty())
            continue;
        add(day, AnonymousCounts::Read(line));
    }
    return day;
}

Day CountBytes(const QDate& date, QByteArrayView bytes)
{
    // A marked file is parsed to text; one without the mark is counted from its bytes, line by
    // line, without building strings.
    if (DayFile::HasMark(bytes))
        return CountLines(date, DayFile::Parse(bytes));
    Day day;
    day.counts.date = date;
    const char16_t* chars = AnsiCodec::chars();
    DayFile::ForEachAnsiLine(bytes, [&](QByteArrayView line) {
        // Blank as its text would be: nothing but spaces, whatever their kind.
        if (std::all_of(line.begin(), line.end(), [chars](char c) {
                // The cast matters: where char is signed, a byte from 0x80 up would be a negative
                // index into the table. An empty line passes the test as well and is skipped.
                return QChar(chars[static_cast<unsigned char>(c)]).isSpace();
            }))
            return;
        // The view neither copies nor decodes the bytes.
        add(day, VisitTimes::Read(QLatin1StringView(line.data(), line.size())));
    });
    return day;
}

Day FromCounts(const AnonymousCounts::DayCounts& counts)
{
    Day day;
    day.counts = counts;
    // Kept counts hold no lengths by class, so only the visits without exit can be placed: 20
    // visits with 17 exits give 3 here and leave the other classes at zero.
    day.stays[NoExit] = counts.visits - counts.withExit;
    day.fromFile = false;
    return day;
}

Step StepFor(const QDate& first, const QDate& last)
{
    // From 1 January 2023, months begin with a last day of 1 January 2025; a period ending on 31
    // December 2024 still has weeks. This test comes first because such periods also exceed
    // DaysByDay.
    if (last >= first.addYears(2))
        return Step::Month;
    // Both ends count: 92 days are shown by day, 93 by week.
    if (first.daysTo(last) + 1 > DaysByDay)
        return Step::Week;
    return Step::Day;
}

QDate PreviousFirst(const QDate& first, const QDate& last)
{
    // From 10 to 16 March is 7 days, so the period before starts on 3 March and ends on the 9th.
    return first.addDays(-(first.daysTo(last) + 1));
}

double Summary::averagePerDay() const
{
    return daysWithVisits > 0 ? double(visits) / daysWithVisits : 0;
}

double Summary::averageStay() const
{
    return withExit > 0 ? double(minutesOfStay) / withExit : 0;
}

std::optional<double> Summary::change() const
{
    // Without earlier visits there is no percentage, and the division would be by zero. From 80 to
    // 100 visits gives 25.
    if (previousVisits == 0)
        return std::nullopt;
    return (visits - previousVisits) * 100.0 / previousVisits;
}

Summary Summarise(const QDate& first, const QDate& last, const QMap<QDate, Day>& days,
                  const QList<QDate>& unread)
{
    Summary s;
    s.first = first;
    s.last = last;
    s.step = StepFor(first, last);
    s.daysInPeriod = int(first.daysTo(last) + 1);
    s.unread = unread;

    const QDate previous = PreviousFirst(first, last);
    // Stops before the first day, so no visit counts in both periods.
    for (auto it = days.lowerBound(previous); it != days.end() && it.key() < first; ++it)
        s.previousVisits += it->counts.visits;

    std::array<int, 7> weekdayVisits{};
    std::array<int, 7> weekdayDays{};
    // Each bar is made beforehand with zero, so stretches without visits still show.
    for (QDate start = barStart(s.step, first); start <= last; start = nextBar(s.step, start))
        s.periods.append({barLabel(s.step, start), 0});
    qsizetype bar = -1;
    QDate barEnd;
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        // Steps through the same bars as the loop above, so the index always fits s.periods. For
        // weeks from Wednesday 5 March 2025, bar 0 ends before Monday the 10th, when bar 1 begins.
        // The start at -1 opens the first bar.
        if (bar < 0 || date >= barEnd) {
            ++bar;
            barEnd = nextBar(s.step, barStart(s.step, date));
        }
        const size_t weekday = size_t(date.dayOfWeek() - 1);
        // Counted before days without data are skipped, so they lower the weekday's average:
        // Mondays with 6 and 9 visits give 7.5, and a third one without data makes it 5.
        ++weekdayDays[weekday];
        const auto it = days.constFind(date);
        if (it == days.cend())
            continue;
        const AnonymousCounts::DayCounts& c = it->counts;
        if (!it->fromFile)
            ++s.daysFromCounts;
        s.periods[bar].value += c.visits;
        weekdayVisits[weekday] += c.visits;
        for (size_t hour = 0; hour < 24; ++hour)
            s.hours[hour] += c.entriesPerHour[hour];
        for (size_t stay = 0; stay < StayClasses; ++stay)
            s.stays[stay] += it->stays[stay];
        s.visits += c.visits;
        s.withExit += c.withExit;
        s.minutesOfStay += c.minutesOfStay;
        if (c.visits > 0)
            ++s.daysWithVisits;
        // Only a greater number replaces the day, so of equal days the earliest stays.
        if (c.visits > s.busiestDayVisits) {
            s.busiestDayVisits = c.visits;
            s.busiestDay = date;
        }
    }
    // A period shorter than a week lacks some weekdays; those get 0 instead of a division by zero.
    for (size_t day = 0; day < 7; ++day)
        s.weekdays[day] = weekdayDays[day] > 0 ? double(weekdayVisits[day]) / weekdayDays[day] : 0;
    // Hours without entries are passed over, and of equal hours the earliest stays.
    for (int hour = 0; hour < 24; ++hour)
        if (s.hours[size_t(hour)] > 0 &&
            (s.busiestHour < 0 || s.hours[size_t(hour)] > s.hours[size_t(s.busiestHour)]))
            s.busiestHour = hour;
    return s;
}

QByteArray Csv(const QDate& first, const QDate& last, const QMap<QDate, Day>& days)
{
    QByteArray bytes = QByteArray(TextAppend::Bom) + AnonymousCounts::Heading();
    // Takes only the period itself, though the map may hold the days before it.
    for (auto it = days.lowerBound(first); it != days.end() && it.key() <= last; ++it)
        bytes += AnonymousCounts::Line(it->counts);
    return bytes;
}

Result<void> WriteCsv(const QString& path, const QDate& first, const QDate& last,
                      const QMap<QDate, Day>& days)
{
    // The write logs its failure with the reason.
    return SafeWrite::Replace(path, Csv(first, last, days));
}

QStringList FigureLines(const Summary& s)
{
    QStringList lines;
    lines << QStringLiteral("Visite in tutto: %1").arg(count(s.visits));
    lines
        << QStringLiteral("Giorni con visite: %1 su %2").arg(s.daysWithVisits).arg(s.daysInPeriod);
    lines << QStringLiteral("Media per giorno con visite: %1").arg(number(s.averagePerDay(), 1));
    lines << QStringLiteral("Giorno con più visite: %1")
                 .arg(s.busiestDay.isValid() ? QStringLiteral("%1 (%2)")
                                                   .arg(dateText(s.busiestDay))
                                                   .arg(count(s.busiestDayVisits))
                                             : QStringLiteral("nessuno"));
    // With no exits averageStay returns 0, which would read as a real stay of 0 minutes.
    lines << QStringLiteral("Permanenza media: %1")
                 .arg(s.withExit > 0 ? minutesText(s.averageStay()) : QStringLiteral("-"));
    lines << QStringLiteral("Visite senza uscita registrata: %1").arg(count(s.visits - s.withExit));
    const QDate previous = PreviousFirst(s.first, s.last);
    const std::optional<double> change = s.change();
    // The plus sign is added by hand; a negative number brings its own sign.
    lines << QStringLiteral("Periodo precedente (dal %1 al %2): %3 visite, %4")
                 .arg(dateText(previous), dateText(s.first.addDays(-1)), count(s.previousVisits),
                      change ? (*change >= 0 ? QStringLiteral("+") : QString()) +
                                   number(*change, 1) + QStringLiteral("%")
                             : QStringLiteral("variazione non calcolabile"));
    // This line and the next appear only when such days exist, so the reader knows which figures
    // are incomplete.
    if (s.daysFromCounts > 0)
        lines << QStringLiteral("Giorni dalle statistiche conservate: %1 (senza durata della "
                                "permanenza)")
                     .arg(s.daysFromCounts);
    if (!s.unread.isEmpty()) {
        QStringList dates;
        for (const QDate& date : s.unread)
            dates << dateText(date);
        lines << QStringLiteral("%1 %2: %3")
                     .arg(s.unread.size())
                     .arg(s.unread.size() == 1 ? QStringLiteral("registro non letto")
                                               : QStringLiteral("registri non letti"),
                          dates.join(QStringLiteral(", ")));
    }
    return lines;
}

} // namespace VisitStatistics
