/*
 * Checks the merging of changes from several desks into one day's list of visits. Small helpers
 * build entries, exits, edits and deletions, and Merge::Day turns a list of them into the day's
 * lines and the edits that lost to another desk's. A table pins each rule with a few changes, and
 * a random test then checks that the order of arrival makes no difference. The clock that orders
 * edits and the names given to kinds and fields are tested separately.
 */
#include "core/register/VisitLine.h"
#include "core/shared/Change.h"
#include "core/shared/Hlc.h"
#include "core/shared/Merge.h"

#include <QtTest>

#include <algorithm>
#include <random>

// Lets the type be stored in the columns of a test table and read back with QFETCH.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Hlc)

namespace {

using Field = Change::Field;

// An entry names itself as its visit: desk and sequence appear twice. Every later change points
// back to that pair. The value holds the whole composed line, and the clock's counter is 0.
Change entry(const QString& desk, qint64 sequence, qint64 wall, const QString& time,
             const QString& visitor, const QString& exit = {})
{
    return {desk,
            sequence,
            desk,
            sequence,
            Change::Kind::Entry,
            Field::Visitor,
            VisitLine::Compose({time, visitor, "7", exit, "Ditta Bianchi"}),
            {wall, 0}};
}

// The first desk and sequence identify this change, the second pair the visit it belongs to, so
// one desk can record the exit of another desk's visitor. The value is just the time.
Change exitOf(const QString& desk, qint64 sequence, const Change& visit, qint64 wall,
              const QString& time)
{
    return {desk,           sequence, visit.desk, visit.sequence, Change::Kind::Exit,
            Field::Visitor, time,     {wall, 0}};
}

// Takes a whole clock instead of milliseconds alone, so that rows can differ in the counter only.
Change edit(const QString& desk, qint64 sequence, const Change& visit, Hlc clock, Field field,
            const QString& value)
{
    return {desk, sequence, visit.desk, visit.sequence, Change::Kind::Edit, field, value, clock};
}

// Carries no value: the visit's desk and sequence say all that is needed.
Change deletion(const QString& desk, qint64 sequence, const Change& visit, qint64 wall)
{
    return {desk,           sequence, visit.desk, visit.sequence, Change::Kind::Deletion,
            Field::Visitor, {},       {wall, 0}};
}

// The line expected for a visit made by entry(), with the same fixed pass and note. Rows that
// change either of these compose their line themselves.
QString line(const QString& time, const QString& visitor, const QString& exit = {})
{
    return VisitLine::Compose({time, visitor, "7", exit, "Ditta Bianchi"});
}

// Turns each lost edit into short text that is easy to read in a failure: "Nord:2>Sud:2" says that
// change 2 of Nord lost to change 2 of Sud.
QStringList lostIds(const Merge::Outcome& outcome)
{
    QStringList ids;
    for (const Merge::Lost& lost : outcome.lost)
        ids << QStringLiteral("%1:%2>%3:%4")
                   .arg(lost.loser.desk)
                   .arg(lost.loser.sequence)
                   .arg(lost.winner.desk)
                   .arg(lost.winner.sequence);
    return ids;
}

} // namespace

// The rule that makes one register of every desk's changes: no file, no clock.
class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void anyOrderGivesTheSameDay();
    void clock_data();
    void clock();
    void namesOnTheServer();
};

void TestMerge::rules_data()
{
    QTest::addColumn<QList<Change>>("changes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("lost");

    const Change rossi = entry("Nord", 1, 100, "09:00", "Mario Rossi");
    const Change bianchi = entry("Sud", 1, 110, "08:30", "Anna Bianchi");

    QTest::newRow("an entry alone")
        << QList{rossi} << QStringList{line("09:00", "Mario Rossi")} << QStringList{};
    // The three visits at 09:00 come out as Nord 2, Nord 3, Sud 1, that is C, E, B. D is Nord's
    // first change but enters at 10:00, so it comes last. The clocks 1 to 4 play no part.
    QTest::newRow("by entry time, then desk, then sequence")
        << QList{entry("Sud", 1, 1, "09:00", "B"), entry("Nord", 2, 2, "09:00", "C"),
                 entry("Nord", 1, 3, "10:00", "D"), entry("Nord", 3, 4, "09:00", "E")}
        << QStringList{line("09:00", "C"), line("09:00", "E"), line("09:00", "B"),
                       line("10:00", "D")}
        << QStringList{};
    QTest::newRow("an exit recorded at another desk")
        << QList{rossi, bianchi, exitOf("Sud", 2, rossi, 200, "10:15")}
        << QStringList{line("08:30", "Anna Bianchi"), line("09:00", "Mario Rossi", "10:15")}
        << QStringList{};
    QTest::newRow("an exit that arrives before its entry")
        << QList{exitOf("Sud", 2, rossi, 200, "10:15"), rossi}
        << QStringList{line("09:00", "Mario Rossi", "10:15")} << QStringList{};
    // Without its entry a visit gives no line, and its waiting changes are not reported as lost
    // either.
    QTest::newRow("the changes of an entry not yet arrived")
        << QList{exitOf("Sud", 2, rossi, 200, "10:15"),
                 edit("Sud", 3, rossi, {300, 0}, Field::Pass, "9")}
        << QStringList{} << QStringList{};
    // The edit has the later clock, 300 against 200, but touches only the entry time, so the exit
    // stays.
    QTest::newRow("an exit sticks when the entry is edited later")
        << QList{rossi, exitOf("Sud", 2, rossi, 200, "10:15"),
                 edit("Nord", 2, rossi, {300, 0}, Field::EntryTime, "09:05")}
        << QStringList{line("09:05", "Mario Rossi", "10:15")} << QStringList{};
    // The times themselves are compared: 10:15 is kept although it was recorded after 10:30. The
    // exit that gives way is not reported as lost.
    QTest::newRow("two exits keep the earlier time")
        << QList{rossi, exitOf("Nord", 2, rossi, 200, "10:30"),
                 exitOf("Sud", 2, rossi, 300, "10:15")}
        << QStringList{line("09:00", "Mario Rossi", "10:15")} << QStringList{};
    // The desks are swapped against the row above: now Nord has the earlier time, so the desk's
    // name cannot be what decides.
    QTest::newRow("two exits keep the earlier time, made first or not")
        << QList{rossi, exitOf("Nord", 2, rossi, 300, "10:30"),
                 exitOf("Sud", 2, rossi, 200, "11:15")}
        << QStringList{line("09:00", "Mario Rossi", "10:30")} << QStringList{};
    // An exit time inside the entry competes like a separate exit. Here rossi serves only to name
    // visit Nord 1; the entry in the list is another one with the same desk and sequence.
    QTest::newRow("an entry sent with its exit, and a later exit")
        << QList{entry("Nord", 1, 100, "09:00", "Mario Rossi", "10:00"),
                 exitOf("Sud", 2, rossi, 300, "11:00")}
        << QStringList{line("09:00", "Mario Rossi", "10:00")} << QStringList{};
    // The clock is not asked: the edit at 300 comes after the deletion at 200, yet the visit stays
    // deleted and the edit is not reported as lost.
    QTest::newRow("a deletion wins over a later edit")
        << QList{rossi, bianchi, deletion("Sud", 2, rossi, 200),
                 edit("Nord", 2, rossi, {300, 0}, Field::Visitor, "Mario Rossini")}
        << QStringList{line("08:30", "Anna Bianchi")} << QStringList{};
    QTest::newRow("a deletion wins over an earlier edit")
        << QList{edit("Nord", 2, rossi, {150, 0}, Field::Visitor, "Mario Rossini"), rossi,
                 deletion("Sud", 2, rossi, 200)}
        << QStringList{} << QStringList{};
    QTest::newRow("the later edit wins and the earlier is reported")
        << QList{rossi, edit("Sud", 2, rossi, {300, 0}, Field::Visitor, "Mario Rossini"),
                 edit("Nord", 2, rossi, {200, 0}, Field::Visitor, "Marco Rossi")}
        << QStringList{line("09:00", "Mario Rossini")} << QStringList{"Nord:2>Sud:2"};
    // Nord wins with counter 3 against 2. By name Sud would have won, so the row also shows that
    // the counter is compared before the name.
    QTest::newRow("in one millisecond the counter decides")
        << QList{rossi, edit("Sud", 2, rossi, {300, 2}, Field::Pass, "12"),
                 edit("Nord", 2, rossi, {300, 3}, Field::Pass, "13")}
        << QStringList{VisitLine::Compose({"09:00", "Mario Rossi", "13", "", "Ditta Bianchi"})}
        << QStringList{"Sud:2>Nord:2"};
    // Both clocks are {300, 1}, so the names are compared as text. "Sud" sorts after "Nord" and
    // counts as the later edit.
    QTest::newRow("on the same clock the desk's name decides")
        << QList{rossi, edit("Sud", 2, rossi, {300, 1}, Field::Note, "Sud"),
                 edit("Nord", 2, rossi, {300, 1}, Field::Note, "Nord")}
        << QStringList{VisitLine::Compose({"09:00", "Mario Rossi", "7", "", "Sud"})}
        << QStringList{"Nord:2>Sud:2"};
    // The edit at 200 is replaced by the one at 300 as usual, but a desk that corrects itself
    // needs no report. The newer edit is listed first, so arrival order cannot help.
    QTest::newRow("a desk's own successive edits lose nothing")
        << QList{rossi, edit("Nord", 3, rossi, {300, 0}, Field::Visitor, "Mario Rossini"),
                 edit("Nord", 2, rossi, {200, 0}, Field::Visitor, "Marco Rossi")}
        << QStringList{line("09:00", "Mario Rossini")} << QStringList{};
    // Edits compete only within one field, so the earlier clock of the name does not make it lose
    // to the pass.
    QTest::newRow("edits of different fields both stay")
        << QList{rossi, edit("Sud", 2, rossi, {300, 0}, Field::Pass, "12"),
                 edit("Nord", 2, rossi, {200, 0}, Field::Visitor, "Marco Rossi")}
        << QStringList{VisitLine::Compose({"09:00", "Marco Rossi", "12", "", "Ditta Bianchi"})}
        << QStringList{};
    // The repeated edit must not be reported as having lost to its own copy.
    QTest::newRow("a change given twice counts once")
        << QList{rossi, edit("Sud", 2, rossi, {300, 0}, Field::Visitor, "Mario Rossini"), rossi,
                 edit("Sud", 2, rossi, {300, 0}, Field::Visitor, "Mario Rossini")}
        << QStringList{line("09:00", "Mario Rossini")} << QStringList{};
    // Anna Bianchi moves from 08:30 to 09:30 and so from before Mario Rossi to after him: sorting
    // has to use the edited time.
    QTest::newRow("an edit that moves the entry time moves the line")
        << QList{rossi, bianchi, edit("Nord", 2, bianchi, {300, 0}, Field::EntryTime, "09:30")}
        << QStringList{line("09:00", "Mario Rossi"), line("09:30", "Anna Bianchi")}
        << QStringList{};
}

void TestMerge::rules()
{
    QFETCH(QList<Change>, changes);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, lost);

    const Merge::Outcome outcome = Merge::Day(changes);
    QCOMPARE(outcome.lines, lines);
    QCOMPARE(lostIds(outcome), lost);
    // Every row is merged a second time from back to front and must give the same outcome, lost
    // edits included.
    std::reverse(changes.begin(), changes.end());
    QVERIFY(Merge::Day(changes) == outcome);
}

// Random days of three desks, each merged in several orders of arrival: the
// same lines and the same lost edits every time.
void TestMerge::anyOrderGivesTheSameDay()
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20261217);
    // Gives 0 to n - 1. Used as a condition, it is false once in n times on average.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QStringList desks{"Nord", "Sud", "Est"};
    // Entries draw from the first five times only, where 09:00 stands twice to make ties likelier.
    // Exits draw from all seven and so also meet a malformed and an empty time.
    const QStringList times{"08:00", "08:30", "09:00", "09:00", "10:15", "xx", ""};
    const QStringList values{"Rossi", "Bianchi", "Verdi", "Neri"};
    int lines = 0, lost = 0, deleted = 0;
    for (int day = 0; day < 3000; ++day) {
        // A missing desk starts at 0, so its first change gets 1. Counting per desk keeps each
        // pair of desk and sequence unique within the day.
        QMap<QString, qint64> sequence;
        QList<Change> changes;
        QList<Change> entries;
        const int visits = 1 + pick(6);
        for (int v = 0; v < visits; ++v) {
            const QString desk = desks[pick(3)];
            entries << entry(desk, ++sequence[desk], pick(8), times[pick(5)],
                             QStringLiteral("Visitatore %1").arg(v), pick(4) ? "" : times[pick(7)]);
            changes << entries.back();
        }
        const int more = pick(12);
        for (int c = 0; c < more; ++c) {
            const QString desk = desks[pick(3)];
            // Now and then a change of a visit whose entry is not there.
            const Change visit = pick(10) ? entries[pick(visits)] : entry("Ovest", 99, 0, "", "");
            // Eight milliseconds and three counters make equal clocks frequent, so the later
            // tie-breaks are reached as well.
            const Hlc clock{pick(8), quint32(pick(3))};
            // Of the eight draws two give an exit, one a deletion and five an edit. Exits and
            // deletions take only the milliseconds, since their helpers set the counter to 0.
            switch (pick(8)) {
            case 0:
            case 1:
                changes << exitOf(desk, ++sequence[desk], visit, clock.wallMs, times[pick(7)]);
                break;
            case 2:
                changes << deletion(desk, ++sequence[desk], visit, clock.wallMs);
                break;
            default:
                changes << edit(desk, ++sequence[desk], visit, clock, Field(pick(4)),
                                values[pick(4)]);
            }
        }
        // A change resent.
        changes << changes[pick(int(changes.size()))];

        const Merge::Outcome first = Merge::Day(changes);
        for (int order = 0; order < 4; ++order) {
            std::shuffle(changes.begin(), changes.end(), random);
            const Merge::Outcome again = Merge::Day(changes);
            // The two comparisons inside run only after a difference and serve to print which part
            // differs.
            if (!(again == first)) {
                QCOMPARE(again.lines, first.lines);
                QCOMPARE(lostIds(again), lostIds(first));
            }
        }
        // Writing i + 1 on the left lets days with no line or a single one pass without a
        // comparison.
        for (qsizetype i = 0; i + 1 < first.lines.size(); ++i)
            QVERIFY(VisitLine::Split(first.lines[i]).entryTime <=
                    VisitLine::Split(first.lines[i + 1]).entryTime);
        // What holds for each reported loss: the loser is the earlier change, both edits touch the
        // same field, and they come from different desks.
        for (const Merge::Lost& l : first.lost) {
            QVERIFY(ChangeOrder::Before(l.loser, l.winner));
            QCOMPARE(l.loser.field, l.winner.field);
            QVERIFY(l.loser.desk != l.winner.desk);
        }
        lines += int(first.lines.size());
        lost += int(first.lost.size());
        // Each entry gives one line unless its visit was deleted, so the difference counts the
        // deleted visits. Changes of the absent visit add no line and do not disturb it.
        deleted += visits - int(first.lines.size());
    }
    // The random days did reach every rule.
    QVERIFY(lines > 3000);
    // Guards against random days that hardly ever produce a conflict or a deletion and would pass
    // without testing much.
    QVERIFY(lost > 100);
    QVERIFY(deleted > 100);
}

void TestMerge::clock_data()
{
    QTest::addColumn<Hlc>("last");
    QTest::addColumn<Hlc>("remote");
    QTest::addColumn<qint64>("now");
    // The clock expected for a change made at this desk; received is the one expected after taking
    // in the remote clock.
    QTest::addColumn<Hlc>("next");
    QTest::addColumn<Hlc>("received");

    // 200 is later than both stored clocks, so the counter starts again at 0.
    QTest::newRow("the wall clock moves on")
        << Hlc{100, 3} << Hlc{90, 7} << qint64(200) << Hlc{200, 0} << Hlc{200, 0};
    QTest::newRow("the wall clock stands still")
        << Hlc{100, 3} << Hlc{90, 7} << qint64(100) << Hlc{100, 4} << Hlc{100, 4};
    // The wall time 50 is ignored: the clock stays at 100 and only the counter rises, from 3 to 4.
    // Time never runs backwards for the changes of one desk.
    QTest::newRow("the wall clock went back")
        << Hlc{100, 3} << Hlc{90, 7} << qint64(50) << Hlc{100, 4} << Hlc{100, 4};
    // A local change takes 120, which is past its own 100. Receiving has to get past the remote
    // 150 as well, so it keeps 150 and raises the remote counter from 7 to 8.
    QTest::newRow("the other desk's clock is ahead")
        << Hlc{100, 3} << Hlc{150, 7} << qint64(120) << Hlc{120, 0} << Hlc{150, 8};
    // With equal milliseconds the larger counter counts: 7 becomes 8 on receiving, while a local
    // change only raises its own 3 to 4.
    QTest::newRow("both at the same millisecond")
        << Hlc{150, 3} << Hlc{150, 7} << qint64(120) << Hlc{150, 4} << Hlc{150, 8};
}

void TestMerge::clock()
{
    QFETCH(Hlc, last);
    QFETCH(Hlc, remote);
    QFETCH(qint64, now);
    QFETCH(Hlc, next);
    QFETCH(Hlc, received);

    QVERIFY(HlcClock::Next(last, now) == next);
    QVERIFY(HlcClock::Received(last, remote, now) == received);
    // Whatever the wall clock says, the new value must be strictly later than the clocks it
    // follows, or an edit could sort before the one it replaces.
    QVERIFY(last < next && last < received && remote < received);
}

void TestMerge::namesOnTheServer()
{
    // Each name must lead back to the value it came from, so that a change written by name is read
    // as the same kind and field.
    for (auto kind :
         {Change::Kind::Entry, Change::Kind::Exit, Change::Kind::Edit, Change::Kind::Deletion})
        QVERIFY(ChangeOrder::KindFromName(ChangeOrder::KindName(kind)) == kind);
    for (auto field : {Field::EntryTime, Field::Visitor, Field::Pass, Field::Note})
        QVERIFY(ChangeOrder::FieldFromName(ChangeOrder::FieldName(field)) == field);
    // An unknown name must give an empty result and not some default. An exit time is not a field
    // either, since exits are a kind of their own.
    QVERIFY(!ChangeOrder::KindFromName("removed"));
    QVERIFY(!ChangeOrder::FieldFromName("exit_time"));
}

// No window is involved, so a main without a GUI application is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
