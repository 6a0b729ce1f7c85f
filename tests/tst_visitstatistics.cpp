/*
 * Checks the counting of visits step by step: the times read from one line, the counts of one day,
 * the summary of a period, and the text figures and CSV made from it. Days come either from lines
 * and bytes built in memory or from a StatisticsScan, which reads a folder and hands its summary
 * to FigureLines and its days to Csv. The scanning tests share the days of writeFixture, which
 * need a living CoreEnvironment. Their expected numbers are sums over that fixture, so changing
 * one of its visits moves results in several tests.
 */
#include "CoreSupport.h"

#include "core/privacy/AnonymousCounts.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "core/statistics/StatisticsScan.h"
#include "core/statistics/VisitStatistics.h"

#include <QDir>
#include <QtTest>

using VisitStatistics::Step;
using VisitStatistics::Summary;

namespace {

QString visit(const char* entry, const char* exit)
{
    // Name, pass and note are constant because the counts depend on the two times. An empty exit
    // gives a visitor who is still inside.
    return VisitLine::Compose({entry, "Visitatore", "1", exit, ""});
}

const QByteArray Bom = "\xEF\xBB\xBF";

// Five days, 1 to 5 March 2024, and the five before them:
// - 28/02: a register of four visits, in the period before;
// - 01/03: deleted long ago, its counts kept in Statistiche.csv;
// - 02/03: a folder in the day file's place, which cannot be read;
// - 04/03 (a Monday): a short visit, one still inside, an exit typed before
//   its entry, a line written by hand and a visit that passes midnight;
// - 05/03: in its register and in Statistiche.csv, counted from the register.
void writeFixture(const CoreEnvironment& env)
{
    // The period of five days before 1 March runs from 25 to 29 February, as 2024 is a leap year,
    // so this day counts only for the comparison.
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 2, 28)),
                           {visit("09:00", "09:30"), visit("09:10", ""), visit("10:00", "11:00"),
                            visit("15:00", "15:05")}));
    QVERIFY(QDir().mkpath(VisitLine::DayFilePath(QDate(2024, 3, 2))));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 3, 4)),
                           {visit("09:00", "09:10"), visit("10:30", ""), visit("14:00", "13:50"),
                            QStringLiteral("consegnato un pacco dal corriere"),
                            visit("23:30", "00:20")}));
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(QDate(2024, 3, 5)),
                           {visit("08:15", "13:00"), visit("08:40", "09:10")}));
    AnonymousCounts::DayCounts kept1;
    kept1.date = QDate(2024, 3, 1);
    // Five visits with three exits leave two without one. This day adds to the visits, hours and
    // minutes, but it has no single lengths to sort into classes.
    kept1.visits = 5;
    kept1.entriesPerHour[8] = 5;
    kept1.withExit = 3;
    kept1.minutesOfStay = 100;
    AnonymousCounts::DayCounts kept5;
    kept5.date = QDate(2024, 3, 5);
    // The nine visits differ from the two in the register of the same day, so a total that used
    // the wrong source, or both, would show it.
    kept5.visits = 9;
    kept5.withExit = 9;
    QVERIFY(AnonymousCounts::Append({kept1, kept5}));
    // The paths come from DayFilePath and AnonymousCounts, not from this parameter. It makes the
    // caller have an environment, whose folder those paths lead to.
    Q_UNUSED(env);
}

Summary scanned(const QDate& first, const QDate& last)
{
    StatisticsScan scan(first, last);
    // Run does the whole scan in the calling thread, so the summary is complete on the next line.
    // threadGivesTheSameAsCalled uses Start instead.
    scan.Run();
    return scan.summary();
}

// A period of days with one visit each, at 09:00.
QMap<QDate, VisitStatistics::Day> everyDay(const QDate& first, const QDate& last)
{
    QMap<QDate, VisitStatistics::Day> days;
    // Both ends are included. With one visit per day, a sum of visits is also a number of days,
    // which is what the bar tests rely on.
    for (QDate date = first; date <= last; date = date.addDays(1))
        days.insert(date, VisitStatistics::CountLines(date, {visit("09:00", "09:20")}));
    return days;
}

} // namespace

class TestVisitStatistics : public QObject
{
    Q_OBJECT

private slots:
    void visitTimes_data();
    void visitTimes();
    void countingRules();
    void bytesCountAsTheirLines_data();
    void bytesCountAsTheirLines();
    void figureLines();
    void unreadCountsAreLeftOut();
    void barsAtTheThresholds_data();
    void barsAtTheThresholds();
    void weekAndMonthSums();
    void csvBytes();
    void csvWriteFailure();
    void threadGivesTheSameAsCalled();
};

void TestVisitStatistics::visitTimes_data()
{
    QTest::addColumn<QString>("line");
    // An hour of -1 means that the entry time could not be read.
    QTest::addColumn<int>("hour");
    QTest::addColumn<bool>("exited");
    QTest::addColumn<int>("minutes"); // -1: no length
    // The classes start at 0, 15, 30, 60, 120 and 240 minutes and are numbered 0 to 5. Class 6 is
    // a visit without an exit, and -1 one with an exit but no usable length, which belongs to no
    // class.
    QTest::addColumn<int>("stayClass");

    QTest::newRow("short visit") << visit("09:00", "09:14") << 9 << true << 14 << 0;
    QTest::newRow("15 minutes") << visit("09:00", "09:15") << 9 << true << 15 << 1;
    QTest::newRow("half an hour") << visit("09:00", "09:30") << 9 << true << 30 << 2;
    QTest::newRow("an hour") << visit("09:00", "10:00") << 9 << true << 60 << 3;
    QTest::newRow("two hours") << visit("09:00", "11:00") << 9 << true << 120 << 4;
    QTest::newRow("four hours") << visit("09:00", "13:00") << 9 << true << 240 << 5;
    QTest::newRow("same minute") << visit("09:00", "09:00") << 9 << true << 0 << 0;
    // A missing exit is an ordinary state with a class of its own, unlike an exit that is there
    // but gives no length.
    QTest::newRow("still inside") << visit("10:30", "") << 10 << false << -1 << 6;
    // Ten minutes back would be 1430 minutes across midnight. That is too long for a night visit,
    // so the exit is still counted but no length is.
    QTest::newRow("exit typed before the entry")
        << visit("14:00", "13:50") << 14 << true << -1 << -1;
    // From 23:30 to 00:20 is -1390 minutes; adding the 1440 of a day gives 50.
    QTest::newRow("passes midnight") << visit("23:30", "00:20") << 23 << true << 50 << 2;
    QTest::newRow("a night of 11 h 59") << visit("20:00", "07:59") << 20 << true << 719 << 5;
    // The limit lies between this row and the one before: 07:59 gives 719 minutes and is accepted,
    // 08:00 gives 720 and is not.
    QTest::newRow("12 h back is a slip") << visit("20:00", "08:00") << 20 << true << -1 << -1;
    // The visit has left, but without a readable entry there is neither an hour nor a length.
    QTest::newRow("entry time unreadable") << visit("9.00", "10:00") << -1 << true << -1 << -1;
    QTest::newRow("hour 24") << visit("24:00", "") << -1 << false << -1 << 6;
    QTest::newRow("hand-written") << QStringLiteral("consegnato un pacco dal corriere") << -1
                                  << false << -1 << 6;
    // The line ends before the exit column, which reads as no exit, while the entry hour still
    // counts.
    QTest::newRow("short line") << QStringLiteral("Ingresso: 08:05") << 8 << false << -1 << 6;
    // Three characters of the exit time remain. That is enough to count as an exit, but not to
    // work out a length.
    QTest::newRow("line cut in the exit time")
        << visit("09:00", "10:30").left(VisitLine::ExitTime.at + 3) << 9 << true << -1 << -1;
    QString spaced = visit("09:00", "10:30");
    // Overwriting one character keeps the line's length, so the other columns stay put and only
    // the entry time becomes unreadable.
    spaced[VisitLine::EntryTime.at] = QLatin1Char(' ');
    QTest::newRow("space for a digit") << spaced << -1 << true << -1 << -1;
    QString padded = visit("09:00", "10:30");
    // The replacement is as long as the column. A tab counts as blank here, so a column of nothing
    // but blanks is no exit.
    padded.replace(VisitLine::ExitTime.at, VisitLine::ExitTime.length, QStringLiteral("  \t  "));
    QTest::newRow("exit of blanks") << padded << 9 << false << -1 << 6;
}

void TestVisitStatistics::visitTimes()
{
    QFETCH(QString, line);
    QFETCH(int, hour);
    QFETCH(bool, exited);
    QFETCH(int, minutes);
    QFETCH(int, stayClass);
    const AnonymousCounts::Visit read = AnonymousCounts::Read(line);
    QCOMPARE(read.entryHour, hour);
    QCOMPARE(read.exited, exited);
    // A length that is missing becomes -1, to match the column of the rows. Zero cannot serve for
    // that, since a visit may leave in the minute it entered.
    QCOMPARE(read.minutes.value_or(-1), qint64(minutes));
    QCOMPARE(VisitStatistics::StayClass(read), stayClass);
}

void TestVisitStatistics::countingRules()
{
    CoreEnvironment env;
    writeFixture(env);
    const Summary s = scanned(QDate(2024, 3, 1), QDate(2024, 3, 5));

    // 5 kept for 01/03, 5 lines of 04/03, 2 lines of 05/03 (not the 9 kept).
    QCOMPARE(s.visits, 12);
    QCOMPARE(s.daysInPeriod, 5);
    QCOMPARE(s.daysWithVisits, 3);
    QCOMPARE(s.daysFromCounts, 1);
    // 3 March has no file at all and is not listed: a missing register is a day without visits,
    // while the folder in place of 2 March is a failed read.
    QCOMPARE(s.unread, QList<QDate>{QDate(2024, 3, 2)});
    // 1 and 4 March both have five visits, and the earlier day wins the tie.
    QCOMPARE(s.busiestDay, QDate(2024, 3, 1));
    QCOMPARE(s.busiestDayVisits, 5);
    // 3 kept; 09:10, 13:50 and 00:20 of 04/03; both of 05/03.
    QCOMPARE(s.withExit, 8);
    // Added up are the 100 minutes kept for 1 March, the 10 and 50 of 4 March, and 285 and 30 of 5
    // March, 475 in all. The slip has an exit but adds no minutes.
    QCOMPARE(s.minutesOfStay, 100 + 10 + 50 + 285 + 30);
    QCOMPARE(s.previousVisits, 4);
    // From 4 visits to 12 is a rise of 8, which is 200 per cent of the 4.
    QCOMPARE(s.change().value_or(-1), 200.0);

    std::array<int, 24> hours{};
    // The hours add up to 11, one less than the visits, because the hand-written line has no entry
    // hour.
    hours[8] = 5 + 2;
    hours[9] = 1;
    hours[10] = 1;
    hours[14] = 1;
    hours[23] = 1;
    QCOMPARE(s.hours, hours);
    QCOMPARE(s.busiestHour, 8);

    // Lengths from the registers alone; the kept day adds its visits without
    // an exit. The slip and the hand-written line have no length.
    const std::array<int, 7> stays = {1, 0, 1 + 1, 0, 0, 1, 2 + 2};
    QCOMPARE(s.stays, stays);

    // 1 March 2024 is a Friday; each weekday appears once in five days but
    // for Saturday to Tuesday; averages per such day.
    QCOMPARE(s.weekdays[4], 5.0); // Friday 01/03
    QCOMPARE(s.weekdays[5], 0.0); // Saturday 02/03, unread
    QCOMPARE(s.weekdays[0], 5.0); // Monday 04/03
    QCOMPARE(s.weekdays[1], 2.0); // Tuesday 05/03
    // A weekday that does not occur in the period gives 0 instead of a division by zero.
    QCOMPARE(s.weekdays[2], 0.0); // no Wednesday
    QCOMPARE(s.step, Step::Day);
    // Days without visits and the unread day keep a bar, so the index is the distance from the
    // first day and 3 is 4 March.
    QCOMPARE(s.periods.size(), 5);
    QCOMPARE(s.periods[0].label, QStringLiteral("01/03"));
    QCOMPARE(s.periods[3].value, 5.0);

    // The retention's counts follow the same rules: the night visit has its
    // 50 minutes, the slip none.
    const AnonymousCounts::DayCounts retained = AnonymousCounts::Count(
        QDate(2024, 3, 4), *DayFile::Read(VisitLine::DayFilePath(QDate(2024, 3, 4))));
    QCOMPARE(retained.visits, 5);
    QCOMPARE(retained.withExit, 3);
    QCOMPARE(retained.minutesOfStay, 60);
}

// A day file's bytes are counted without decoding them: exactly as the lines
// they are read as.
void TestVisitStatistics::bytesCountAsTheirLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("visits");

    const QByteArray a = visit("09:00", "09:40").toLatin1();
    const QByteArray b = visit("23:30", "00:20").toLatin1();
    const QByteArray c =
        VisitLine::Compose({"10:05", "Niccolò Rossini", "12", "", "È qui"}).toLatin1();
    QTest::newRow("code page, CR LF") << a + "\r\n" + b + "\r\n" + c + "\r\n" << 3;
    QTest::newRow("CR or LF alone, no end") << a + "\r" + b + "\n" + c << 3;
    // A no-break space is blank; the ellipsis (0x85) is a character.
    QTest::newRow("blank lines of every kind") << "\r\n   \r\n\xA0\r\n\x85\r\n\t\r\n" + a + "\r\n"
                                               << 2;
    // The columns are found after trimming. Counting from the raw start of the line would miss
    // both times.
    QTest::newRow("leading blanks move nothing") << "   " + a + "\r\n\t" + b << 2;
    QTest::newRow("a NUL ends the text") << a + "\r\n" + b + QByteArray(1, '\0') + c << 2;
    // The first character of the name takes three bytes in UTF-8, so the exit time stands two
    // bytes further on than its column. The columns have to be counted in characters.
    QTest::newRow("UTF-8 with its mark")
        << "\xEF\xBB\xBF" + VisitLine::Compose({"09:00", "李 Wei", "1", "10:30", ""}).toUtf8() +
               "\r\n" + a
        << 2;
    // The size is doubled because each character takes two bytes. The temporary QString lives
    // until the end of the statement, long enough for QByteArray to copy its data.
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(a).utf16()),
                          a.size() * 2)
        << 1;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestVisitStatistics::bytesCountAsTheirLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, visits);
    const QDate date(2024, 3, 4);
    const VisitStatistics::Day fromBytes = VisitStatistics::CountBytes(date, bytes);
    const VisitStatistics::Day fromLines = VisitStatistics::CountLines(date, DayFile::Parse(bytes));
    // The number from the row checks the way through the lines; the comparisons after it tie the
    // way through the bytes to the same result, so an error common to both would still be found.
    QCOMPARE(fromLines.counts.visits, visits);
    QVERIFY(fromBytes.counts == fromLines.counts);
    QCOMPARE(fromBytes.stays, fromLines.stays);
}

void TestVisitStatistics::figureLines()
{
    CoreEnvironment env;
    writeFixture(env);
    const QStringList lines =
        VisitStatistics::FigureLines(scanned(QDate(2024, 3, 1), QDate(2024, 3, 5)));
    // The averages are 12 visits over 3 days and 475 minutes over 8 exits, about 59. The exit
    // typed before its entry is among those 8, though it adds no minutes. Numbers use a decimal
    // comma.
    const QStringList expected = {
        "Visite in tutto: 12",
        "Giorni con visite: 3 su 5",
        "Media per giorno con visite: 4,0",
        "Giorno con più visite: 01/03/2024 (5)",
        "Permanenza media: 59 min",
        "Visite senza uscita registrata: 4",
        "Periodo precedente (dal 25/02/2024 al 29/02/2024): 4 visite, +200,0%",
        "Giorni dalle statistiche conservate: 1 (senza durata della permanenza)",
        "1 registro non letto: 02/03/2024",
    };
    QCOMPARE(lines, expected);

    // A period before without visits gives no percentage; no visits, no day.
    const QStringList empty =
        VisitStatistics::FigureLines(scanned(QDate(2024, 1, 1), QDate(2024, 1, 2)));
    QVERIFY(empty.contains("Giorno con più visite: nessuno"));
    QVERIFY(empty.contains("Permanenza media: -"));
    QVERIFY(empty.contains(
        "Periodo precedente (dal 30/12/2023 al 31/12/2023): 0 visite, variazione non calcolabile"));
}

void TestVisitStatistics::unreadCountsAreLeftOut()
{
    CoreEnvironment env;
    writeFixture(env);
    QVERIFY(QFile::remove(AnonymousCounts::Path()));
    // A folder takes the place of the file of kept counts, so opening it fails, whereas a file
    // that is merely missing might count as having none.
    QVERIFY(QDir().mkpath(AnonymousCounts::Path()));
    StatisticsScan scan(QDate(2024, 3, 1), QDate(2024, 3, 5));
    // The failure is known before Run is called, so the constructor has already tried to read the
    // kept counts.
    QVERIFY(scan.keptUnread());
    scan.Run();
    // The registers of 4 and 5 March still count; the five visits of 1 March existed only in the
    // file that can no longer be read.
    QCOMPARE(scan.summary().visits, 5 + 2);
}

void TestVisitStatistics::barsAtTheThresholds_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("bars");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("lastLabel");

    const QDate jan(2024, 1, 1); // a Monday
    QTest::newRow("one day") << jan << jan << int(Step::Day) << 1 << "01/01"
                             << "01/01";
    // From 1 January, 92 days end on 1 April: 31 + 29 + 31 = 91 come before it. One day more
    // switches to weeks.
    QTest::newRow("92 days by day") << jan << jan.addDays(91) << int(Step::Day) << 92 << "01/01"
                                    << "01/04";
    // 93 days from a Monday: 13 whole weeks and a Monday.
    QTest::newRow("93 days by week") << jan << jan.addDays(92) << int(Step::Week) << 14 << "01/01"
                                     << "01/04";
    // A week starts on Monday, also when the period does not.
    QTest::newRow("weeks from a Wednesday")
        << QDate(2024, 1, 3) << QDate(2024, 4, 4) << int(Step::Week) << 14 << "01/01"
        << "01/04";
    // These are 731 days: 104 whole weeks, or 728 days, and three more in a bar that starts on 29
    // December. The next row has 732 days and goes by month.
    QTest::newRow("two years less a day by week")
        << jan << QDate(2025, 12, 31) << int(Step::Week) << 105 << "01/01"
        << "29/12";
    QTest::newRow("two years by month")
        << jan << QDate(2026, 1, 1) << int(Step::Month) << 25 << "01/2024"
        << "01/2026";
    QTest::newRow("months from mid-month")
        << QDate(2024, 1, 15) << QDate(2026, 2, 10) << int(Step::Month) << 26 << "01/2024"
        << "02/2026";
}

void TestVisitStatistics::barsAtTheThresholds()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, step);
    QFETCH(int, bars);
    QFETCH(QString, firstLabel);
    QFETCH(QString, lastLabel);
    const Summary s = VisitStatistics::Summarise(first, last, everyDay(first, last));
    QCOMPARE(int(s.step), step);
    QCOMPARE(s.periods.size(), bars);
    QCOMPARE(s.periods.first().label, firstLabel);
    QCOMPARE(s.periods.last().label, lastLabel);
    // Every day of the period in one bar, and only there.
    double sum = 0;
    for (const VisitStatistics::Bar& bar : s.periods)
        sum += bar.value;
    // daysTo leaves out one end, hence the added day. A day lost or counted twice where two bars
    // meet would change the sum.
    QCOMPARE(sum, double(first.daysTo(last) + 1));
}

void TestVisitStatistics::weekAndMonthSums()
{
    // A period from a Wednesday: its first week holds five days.
    const QDate first(2024, 1, 3), last(2024, 4, 4);
    const Summary weeks = VisitStatistics::Summarise(first, last, everyDay(first, last));
    QCOMPARE(weeks.periods[0].value, 5.0);
    QCOMPARE(weeks.periods[1].value, 7.0);
    // The last bar holds 1 to 4 April. With the five days of the first and twelve full weeks
    // between, that makes 5 + 84 + 4 = 93 days.
    QCOMPARE(weeks.periods.last().value, 4.0);
    // Average per weekday: 14 Wednesdays in the period, each with one visit.
    QCOMPARE(weeks.weekdays[2], 1.0);

    const QDate from(2024, 1, 15), to(2026, 2, 10);
    const Summary months = VisitStatistics::Summarise(from, to, everyDay(from, to));
    QCOMPARE(months.periods[0].value, 17.0); // 15..31 January
    QCOMPARE(months.periods[1].value, 29.0); // a leap February
    // The last month is cut at the end of the period as the first is at its start: 1 to 10
    // February.
    QCOMPARE(months.periods.last().value, 10.0);
}

void TestVisitStatistics::csvBytes()
{
    CoreEnvironment env;
    writeFixture(env);
    StatisticsScan scan(QDate(2024, 3, 1), QDate(2024, 3, 5));
    scan.Run();
    const QByteArray csv = VisitStatistics::Csv(QDate(2024, 3, 1), QDate(2024, 3, 5), scan.days());
    QByteArray expected = Bom + AnonymousCounts::Heading();
    // After the date and the visits come 24 hour columns, then the exits and the minutes. The 5
    // stands ninth among the hours, at 08. The days of 2 and 3 March get no row, nor does 28
    // February.
    expected += "01/03/2024;5;0;0;0;0;0;0;0;0;5;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;3;100\r\n";
    // Five visits but only four entries in the hours: the hand-written line counts as a visit
    // without an hour. The 60 minutes are 10 + 50.
    expected += "04/03/2024;5;0;0;0;0;0;0;0;0;0;1;1;0;0;0;1;0;0;0;0;0;0;0;0;1;3;60\r\n";
    expected += "05/03/2024;2;0;0;0;0;0;0;0;0;2;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;2;315\r\n";
    QCOMPARE(csv, expected);
    // The expected text takes its heading from the code under test, so its beginning is compared
    // with a literal as well.
    QVERIFY(expected.startsWith(Bom + "Data;Visite;Ingressi ore 00;"));

    QVERIFY(VisitStatistics::WriteCsv(env.savedAs("export.csv"), QDate(2024, 3, 1),
                                      QDate(2024, 3, 5), scan.days())
                .ok());
    QCOMPARE(env.readFile("export.csv"), expected);
}

void TestVisitStatistics::csvWriteFailure()
{
    CoreEnvironment env;
    // A folder with the name of the export makes the write fail. The result must then carry a
    // reason and not just the failure.
    QVERIFY(QDir().mkpath(env.file("export.csv")));
    const Result<void> written =
        VisitStatistics::WriteCsv(env.file("export.csv"), QDate(2024, 3, 1), QDate(2024, 3, 5), {});
    QVERIFY(!written.ok());
    QVERIFY(!written.reason().isEmpty());
}

void TestVisitStatistics::threadGivesTheSameAsCalled()
{
    CoreEnvironment env;
    writeFixture(env);
    StatisticsScan scan(QDate(2024, 3, 1), QDate(2024, 3, 5));
    scan.Start();
    // The summary is taken only once the scan reports its end. The macro keeps processing events
    // while it waits, for at most 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(scan.finished(), 60000);
    // The five days of the period and the five before it are both scanned. Only the folder in
    // place of 2 March counts as unread.
    QCOMPARE(scan.progress().daysDone, 10);
    QCOMPARE(scan.progress().daysUnread, 1);
    const Summary threaded = scan.summary();
    const Summary called = scanned(QDate(2024, 3, 1), QDate(2024, 3, 5));
    QCOMPARE(VisitStatistics::FigureLines(threaded), VisitStatistics::FigureLines(called));
    QCOMPARE(threaded.stays, called.stays);
}

QTEST_GUILESS_MAIN(TestVisitStatistics)
#include "tst_visitstatistics.moc"
