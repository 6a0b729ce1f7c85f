/*
 * Drives one desk through its own classes and checks what it leaves on the screen and on the disk.
 * A test makes a CoreEnvironment, then a SharedDesk that it starts, and then, where lines are
 * wanted, a TodayRegister that loads the day. Changes go in from two sides: the desk's own through
 * the register or Record, those of others through Received. Results are read back from the
 * register's lines and signals, the side file, the day file and DeskState. The server's answers
 * are played by direct calls to Connected, Sent and Disconnected.
 */
#include "core/io/FileFault.h"
#include "core/register/DayFile.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "core/shared/ChangeFile.h"
#include "core/shared/DeskState.h"
#include "core/shared/Merge.h"
#include "core/shared/SharedDay.h"
#include "core/shared/SharedDesk.h"

#include "CoreSupport.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>

// Lets the data table of the side file test carry a whole Change as a column, from addColumn to
// QFETCH.
Q_DECLARE_METATYPE(Change)

namespace {

const QDate Day(2024, 3, 5);

// The pass is 7 on each line, so the tests tell visits apart by time and visitor alone. Exit and
// note stay empty unless given.
QString visit(const QString& entry, const QString& visitor, const QString& exit = {},
              const QString& note = {})
{
    return VisitLine::Compose({entry, visitor, QStringLiteral("7"), exit, note});
}

// Lines as a day file gives them back: each trimmed.
QStringList trimmed(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << line.trimmed();
    return out;
}

// What the desk's side file of the day holds, as "desk:sequence kind value".
QStringList recorded()
{
    // A side file that cannot be read counts as empty, so a test fails on its comparison and not
    // on the missing value. An entry is shown by its visitor only; the other kinds show their raw
    // value, so a deletion ends in a blank, as in "nord:4 delete ".
    QStringList out;
    for (const Change& c : ChangeFile::Read(ChangeFile::PathFor(Day)).value_or({}))
        out << QStringLiteral("%1:%2 %3 %4")
                   .arg(c.desk)
                   .arg(c.sequence)
                   .arg(ChangeOrder::KindName(c.kind), c.kind == Change::Kind::Entry
                                                           ? VisitLine::Split(c.value).visitor
                                                           : c.value);
    return out;
}

// The change is about a visit of the same desk. A visitSequence of 0 stands for the change's own
// number, which makes an entry the start of its own visit: nord 1 opens visit nord 1, and an exit
// numbered 3 with visitSequence 1 closes it. For a visit of another desk the caller sets visitDesk
// afterwards.
Change from(const QString& desk, qint64 sequence, Change::Kind kind, const QString& value,
            qint64 visitSequence = 0, Change::Field field = Change::Field::Visitor)
{
    // The clock is 09:00 of the day plus one millisecond for each number, so of two changes made
    // here the one with the higher number is the later, whichever desk made it.
    return {desk, sequence, desk,  visitSequence ? visitSequence : sequence,
            kind, field,    value, {QDateTime(Day, QTime(9, 0)).toMSecsSinceEpoch() + sequence, 0}};
}

} // namespace

// A day of a shared register at one desk, without a server: what the desk
// records of its own changes, what it makes of the changes of others, and
// what it remembers for the server.
class TestSharedDay : public QObject
{
    Q_OBJECT

private slots:
    void theSideFileReadsBackWhatItHolds_data();
    void theSideFileReadsBackWhatItHolds();
    void aTornOrChangedLineIsPassedOver();
    void theDayFileBeforeSharingIsAdoptedOnce();
    void eachChangeIsOnTheDiskBeforeTheLinesChange();
    void othersChangesReachTheOpenRegisterLineByLine();
    void aDayTakenChangeByChangeIsTheWholeMerge();
    void aDayNoWindowHoldsIsWrittenAtOnce();
    void whatIsUnsentOutlivesTheProgram();
    void aServerRestoredFromAnOlderCopyGetsWhatItLost();
    void aChangeThatCannotBeWrittenIsWrittenWithTheNext();
    void theStatusTellsSinceWhenAndHowMany();
    void aRemovedDayIsToldAndNotSent();
};

void TestSharedDay::theSideFileReadsBackWhatItHolds_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("an entry") << from("nord", 1, Change::Kind::Entry, visit("09:00", "Rossi"));
    // These are the characters that could break a file of lines and fields. The value also holds a
    // backslash followed by the letter t, which must not come back as a tab, and ends in a lone
    // backslash.
    QTest::newRow("a note with tabs, line ends and backslashes")
        << from("sud", 12, Change::Kind::Edit, "a\tb\r\nc\\t\\", 3, Change::Field::Note);
    QTest::newRow("accents and more than the code page")
        << from("est", 4, Change::Kind::Edit, "Città 李 №", 1, Change::Field::Visitor);
    QTest::newRow("a deletion") << from("nord", 9, Change::Kind::Deletion, {}, 2);
}

void TestSharedDay::theSideFileReadsBackWhatItHolds()
{
    QFETCH(Change, change);
    CoreEnvironment env;
    const QString path = ChangeFile::PathFor(Day);
    // The same change is appended twice and comes back twice: the file gives what was written, and
    // leaves it to its readers to count a change once.
    QVERIFY(ChangeFile::Append(path, {change, change}));
    QCOMPARE(*ChangeFile::Read(path), (QList<Change>{change, change}));
}

void TestSharedDay::aTornOrChangedLineIsPassedOver()
{
    CoreEnvironment env;
    const QString path = ChangeFile::PathFor(Day);
    const Change first = from("nord", 1, Change::Kind::Entry, visit("09:00", "Rossi"));
    const Change second = from("nord", 2, Change::Kind::Entry, visit("09:10", "Bianchi"));
    QVERIFY(ChangeFile::Append(path, {first, second}));
    // The bytes are changed directly, past ChangeFile. Bianchi and Verdi with two blanks are both
    // seven bytes long, so the length of the line does not give the change away.
    QByteArray bytes = env.readFile(QFileInfo(path).fileName());
    // The second line changed by hand, and a third torn by a crash.
    bytes.replace("Bianchi", "Verdi  ");
    // Only the first thirty bytes go in, so the file ends in the middle of a line.
    bytes += ChangeFile::Line(from("nord", 3, Change::Kind::Exit, "10:00", 1)).left(30);
    env.writeFile(QFileInfo(path).fileName(), bytes);
    QCOMPARE(*ChangeFile::Read(path), QList<Change>{first});
    // The next change begins a line of its own.
    const Change third = from("nord", 4, Change::Kind::Exit, "10:05", 1);
    // Joined to the thirty bytes before it, this change would be passed over along with them. Read
    // has to give the first and this one, with the two damaged lines between them left out.
    QVERIFY(ChangeFile::Append(path, {third}));
    QCOMPARE(*ChangeFile::Read(path), (QList<Change>{first, third}));
}

void TestSharedDay::theDayFileBeforeSharingIsAdoptedOnce()
{
    CoreEnvironment env;
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(Day),
                           {visit("09:30", "Bianchi"), visit("09:00", "Rossi", "09:20")}));
    {
        // The block ends the life of this desk and its register before the second pair starts, as
        // when the program is closed and opened again.
        SharedDesk desk(QStringLiteral("nord"));
        QVERIFY(desk.Start());
        TodayRegister lines;
        (void)lines.Load(VisitLine::DayFilePath(Day));
        // The register is never handed the desk: that one is started when Load runs is enough to
        // make it shared. Start therefore has to come before Load.
        QVERIFY(lines.shared());
        // By entry time, as at every desk.
        QCOMPARE(lines.lines(),
                 (QStringList{visit("09:00", "Rossi", "09:20"), visit("09:30", "Bianchi")}));
        // The numbers follow the order of the old file, Bianchi first, while the lines are shown
        // by time. Rossi's exit travels inside the value of his entry, so two lines make two
        // changes and not three.
        QCOMPARE(recorded(), (QStringList{"nord:1 entry Bianchi", "nord:2 entry Rossi"}));
        QCOMPARE(desk.UnsentCount(), 2);
        QVERIFY(lines.Save());
    }
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    TodayRegister lines;
    (void)lines.Load(VisitLine::DayFilePath(Day));
    // The saved day file and the side file now tell of the same two visits. Adopting the lines a
    // second time would give four.
    QCOMPARE(lines.lines().size(), 2);
    QCOMPARE(recorded().size(), 2);
}

void TestSharedDay::eachChangeIsOnTheDiskBeforeTheLinesChange()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    TodayRegister lines;
    (void)lines.Load(VisitLine::DayFilePath(Day));
    QStringList seen;
    // Runs inside the signal, so each text in seen is what the disk held at the moment the
    // register told of the change. A change written only afterwards would be missing from its own
    // step.
    const auto look = [&] { seen << recorded().join(QLatin1Char('|')); };
    connect(&lines, &TodayRegister::lineAdded, this, look);
    connect(&lines, &TodayRegister::lineChanged, this, look);
    connect(&lines, &TodayRegister::aboutToRemoveLine, this, look);

    QVERIFY(lines.Add(visit("09:00", "Rossi")));
    // One call changes two fields, and each becomes a change of its own: an edit for the note and
    // an exit for the time. Both are on the disk before the single lineChanged, which is why they
    // appear together in the second step.
    QVERIFY(lines.SetLine(0, visit("09:00", "Rossi", "10:00", "Ditta")));
    QVERIFY(lines.Remove(0));
    QCOMPARE(seen, (QStringList{
                       "nord:1 entry Rossi",
                       "nord:1 entry Rossi|nord:2 edit Ditta|nord:3 exit 10:00",
                       "nord:1 entry Rossi|nord:2 edit Ditta|nord:3 exit 10:00|nord:4 delete ",
                   }));
    QVERIFY(lines.lines().isEmpty());
}

// Arrivals come as lines added, changed, moved and removed, so that a view
// keeps its selection on the visit it was on.
void TestSharedDay::othersChangesReachTheOpenRegisterLineByLine()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    TodayRegister lines;
    (void)lines.Load(VisitLine::DayFilePath(Day));
    QVERIFY(lines.Add(visit("09:00", "Rossi")));
    QVERIFY(lines.Add(visit("10:00", "Bianchi")));
    // The spies start after this desk's own two lines, so they count arrivals only.
    QSignalSpy reset(&lines, &TodayRegister::reset);
    QSignalSpy added(&lines, &TodayRegister::lineAdded);
    QSignalSpy changed(&lines, &TodayRegister::lineChanged);
    QSignalSpy texts(&lines, &TodayRegister::lineTexts);

    // The entry and the exit of one visit come in the same batch. The register shows their joint
    // result, so one line is added with its exit already in it and no lineChanged follows.
    desk.Received({{Day, from("sud", 1, Change::Kind::Entry, visit("09:30", "Verdi"))},
                   {Day, from("sud", 2, Change::Kind::Exit, "09:45", 1)}},
                  17);
    QCOMPARE(lines.lines(), (QStringList{visit("09:00", "Rossi"), visit("09:30", "Verdi", "09:45"),
                                         visit("10:00", "Bianchi")}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(added.size(), 1);
    // Row 1, between the lines of 09:00 and 10:00.
    QCOMPARE(added.first().first().toInt(), 1);
    QCOMPARE(changed.size(), 0);
    // Told as this desk's changes are, so that a roll call follows them.
    QCOMPARE(texts.size(), 1);
    // lineTexts carries the text before and the text after. An empty first text means a new line,
    // an empty second one a removed line.
    QCOMPARE(texts.first(), (QVariantList{QString(), visit("09:30", "Verdi", "09:45")}));
    // Written at once: the desks' day files are the same.
    QCOMPARE(*DayFile::Read(VisitLine::DayFilePath(Day)), trimmed(lines.lines()));
    QCOMPARE(desk.position(), 17);
    QCOMPARE(DeskState::Read()->position, 17);

    // The same changes again change nothing.
    desk.Received({{Day, from("sud", 1, Change::Kind::Entry, visit("09:30", "Verdi"))}}, 18);
    QCOMPARE(lines.lines().size(), 3);
    // Two changes of nord and two of sud: the entry that came again was not written to the side
    // file again.
    QCOMPARE(recorded().size(), 4);
    QCOMPARE(texts.size(), 1);

    // from() would take the visit for one of sud's own. Bianchi was the second line added here, so
    // his visit is nord 2.
    Change bianchiLeaves = from("sud", 4, Change::Kind::Exit, "10:30");
    bianchiLeaves.visitDesk = QStringLiteral("nord");
    bianchiLeaves.visitSequence = 2;
    desk.Received({{Day, from("sud", 3, Change::Kind::Deletion, {}, 1)}, {Day, bianchiLeaves}}, 19);
    // One text from before and two from this batch. The changed line is told before the removed
    // one, although the deletion stands first in the batch.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(1),
             (QVariantList{visit("10:00", "Bianchi"), visit("10:00", "Bianchi", "10:30")}));
    QCOMPARE(texts.at(2), (QVariantList{visit("09:30", "Verdi", "09:45"), QString()}));
}

// Each visit merged again alone as its changes come, the day is what one
// merge of all its changes makes: lines, their order, and the lost edits.
void TestSharedDay::aDayTakenChangeByChangeIsTheWholeMerge()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    SharedDay* day = desk.Day(Day);
    QVERIFY(day);
    // The fixed seed gives the same 600 changes at each run, so a failure can be repeated.
    QRandomGenerator random(7);
    const QStringList desks{QStringLiteral("nord"), QStringLiteral("sud"), QStringLiteral("est")};
    QHash<QString, qint64> sequences;
    QList<VisitId> visits;
    // Only six times can come out, 09:00 to 09:20 and 10:00 to 10:20 in steps of ten minutes. Many
    // visits thus share an entry time, and their order has to be settled by something else.
    const auto time = [&] {
        return QStringLiteral("%1:%2")
            .arg(9 + random.bounded(2), 2, 10, QLatin1Char('0'))
            .arg(random.bounded(3) * 10, 2, 10, QLatin1Char('0'));
    };
    QList<Change> all;
    for (int i = 0; i < 600; ++i) {
        const QString name = desks[random.bounded(int(desks.size()))];
        Change change;
        change.desk = name;
        change.sequence = ++sequences[name];
        // Drawn at random and not rising with the sequence, so a desk's later change can bear an
        // earlier clock. With 1500 possible clocks for 600 changes, equal ones are likely too.
        change.clock = {QDateTime(Day, QTime(9, 0)).toMSecsSinceEpoch() + random.bounded(500),
                        quint32(random.bounded(3))};
        // Of ten draws, 0 to 3 make an entry, 4 and 5 an exit, 6 to 8 an edit and 9 a deletion.
        // The first change has to be an entry, as there is no visit yet for the others to refer
        // to.
        const int kind = visits.isEmpty() ? 0 : random.bounded(10);
        if (kind < 4) {
            change.kind = Change::Kind::Entry;
            change.visitDesk = name;
            change.visitSequence = change.sequence;
            change.value = visit(time(), QStringLiteral("Ospite %1").arg(i));
            visits.append(change.visit());
        } else {
            // Any desk may change any visit. Deleted visits stay in the list, so changes to a
            // visit already deleted are tried as well.
            const VisitId of = visits[random.bounded(int(visits.size()))];
            change.visitDesk = of.desk;
            change.visitSequence = of.sequence;
            if (kind < 6) {
                change.kind = Change::Kind::Exit;
                change.value = time();
            } else if (kind < 9) {
                change.kind = Change::Kind::Edit;
                // An edit of the entry time moves the visit to another place among the lines. The
                // other fields take one of five values, so that two edits can also agree.
                change.field = Change::Field(random.bounded(4));
                change.value = change.field == Change::Field::EntryTime
                                   ? time()
                                   : QStringLiteral("Valore %1").arg(random.bounded(5));
            } else {
                change.kind = Change::Kind::Deletion;
            }
        }
        all.append(change);
    }
    // A few at a time, some of them twice; then many at once.
    for (qsizetype at = 0; at < 500;) {
        const qsizetype count = 1 + random.bounded(3);
        QList<Change> batch = all.mid(at, count);
        // About one batch in four brings an earlier change a second time.
        if (at > 0 && random.bounded(4) == 0)
            batch.append(all[random.bounded(int(at))]);
        day->Take(batch);
        at += count;
        // Compared after each batch, so a failure points to the batch that first parted from the
        // whole merge.
        QVERIFY(day->outcome() == Merge::Day(day->changes()));
    }
    // Steps of one to three can carry the loop to 501 or 502, so up to two of these changes have
    // been taken before.
    day->Take(all.mid(500));
    QVERIFY(day->outcome() == Merge::Day(day->changes()));
    QCOMPARE(day->changes().size(), all.size());
    // Without a lost edit in the data, the comparisons above would say nothing about them.
    QVERIFY(!day->outcome().lost.isEmpty());
    QStringList keys;
    for (const VisitId& visit : day->outcome().visits)
        keys << SharedDay::KeyOf(visit);
    QCOMPARE(day->Keys(), keys);
}

void TestSharedDay::aDayNoWindowHoldsIsWrittenAtOnce()
{
    CoreEnvironment env;
    QVERIFY(DayFile::Write(VisitLine::DayFilePath(Day), {visit("08:00", "Neri")}));
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    // No register is loaded, so the desk has to write the day file itself. That file holds a line
    // for which no change exists yet, and a merge of the changes alone would drop Neri.
    desk.Received({{Day, from("sud", 1, Change::Kind::Entry, visit("09:30", "Verdi"))}}, 3);
    // The lines it had before are this desk's, and stay.
    QCOMPARE(*DayFile::Read(VisitLine::DayFilePath(Day)),
             trimmed({visit("08:00", "Neri"), visit("09:30", "Verdi")}));
    // The arrival is recorded first and the adopted line after it. The order in the side file is
    // that of writing, not of entry time.
    QCOMPARE(recorded(), (QStringList{"sud:1 entry Verdi", "nord:1 entry Neri"}));
}

void TestSharedDay::whatIsUnsentOutlivesTheProgram()
{
    CoreEnvironment env;
    {
        SharedDesk desk(QStringLiteral("nord"));
        QVERIFY(desk.Start());
        TodayRegister lines;
        (void)lines.Load(VisitLine::DayFilePath(Day));
        for (const char* name : {"Uno", "Due", "Tre"})
            QVERIFY(lines.Add(visit("09:00", name)));
        // The first number is the last of this desk's changes that the server holds, the second
        // its last place. With 0 held, all three are unsent until Sent confirms the first.
        desk.Connected(0, 0);
        desk.Sent(1, {});
        QCOMPARE(desk.UnsentCount(), 2);
    }
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    QCOMPARE(desk.UnsentCount(), 2);
    QCOMPARE(desk.Unsent().first().change.sequence, 2);
    // Numbers go on after the last given, never again.
    const Result<QList<Change>> next =
        desk.Record(Day, {from({}, 0, Change::Kind::Deletion, {}, 1)});
    QVERIFY(next);
    // Record replaces the 0 with the next number. Three were given before the restart, so this is
    // 4, though only the first was confirmed.
    QCOMPARE(next->first().sequence, 4);
    // A server that holds more than the desk remembers: after its numbers.
    desk.Connected(40, 0);
    // 40 lies above the desk's own last number, 4, so nothing counts as unsent and the next change
    // gets 41.
    QCOMPARE(desk.UnsentCount(), 0);
    QCOMPARE(desk.Record(Day, {from({}, 0, Change::Kind::Deletion, {}, 2)})->first().sequence, 41);
}

void TestSharedDay::aServerRestoredFromAnOlderCopyGetsWhatItLost()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    for (int i = 0; i < 3; ++i)
        QVERIFY(desk.Record(Day, {from({}, 0, Change::Kind::Entry, visit("09:00", "Ospite"))}));
    desk.Received({{Day, from("sud", 1, Change::Kind::Entry, visit("09:30", "Verdi"))}}, 50);
    desk.Connected(0, 50);
    desk.Sent(3, {});
    QCOMPARE(desk.UnsentCount(), 0);
    // Restored: it holds the first change and the first 20 places only.
    desk.Connected(1, 20);
    // Changes 2 and 3 were confirmed before, yet count as unsent again because the server now
    // names 1 as its last.
    QCOMPARE(desk.UnsentCount(), 2);
    QCOMPARE(desk.Unsent().first().change.sequence, 2);
    // The desk was at 50 and the server has only 20, so it goes back to the start and not to 20.
    // Changes that arrive again do no harm, since a known one changes nothing.
    QCOMPARE(desk.position(), 0);
}

void TestSharedDay::aChangeThatCannotBeWrittenIsWrittenWithTheNext()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    TodayRegister lines;
    (void)lines.Load(VisitLine::DayFilePath(Day));
    QSignalSpy unrecorded(&lines, &TodayRegister::unrecorded);
    {
        // A full disk: the write through the open file and the append again.
        FileFault::Plan plan;
        plan.failNth(FileFault::Call::Write, 1, ENOSPC).failNth(FileFault::Call::Write, 2, ENOSPC);
        // False speaks of the disk only: the line is in the register and counts as unsent all the
        // same.
        QVERIFY(!lines.Add(visit("09:00", "Rossi")));
    }
    QCOMPARE(unrecorded.size(), 1);
    // Shown and sent all the same.
    QCOMPARE(lines.lines().size(), 1);
    QCOMPARE(desk.UnsentCount(), 1);
    // This write carries Rossi's change first and then Bianchi's, so the side file has the numbers
    // in order and without a gap.
    QVERIFY(lines.Add(visit("09:05", "Bianchi")));
    QCOMPARE(recorded(), (QStringList{"nord:1 entry Rossi", "nord:2 entry Bianchi"}));
    // A write that fails once is made again at once.
    {
        FileFault::Plan plan;
        plan.failNth(FileFault::Call::Write, 1, EIO);
        // Only the first write fails and the repeat succeeds, so Add reports success and
        // unrecorded stays at the one signal from before.
        QVERIFY(lines.Add(visit("09:10", "Verdi")));
    }
    QCOMPARE(unrecorded.size(), 1);
    QCOMPARE(recorded().last(), QStringLiteral("nord:3 entry Verdi"));
    QCOMPARE(recorded().size(), 3);
}

void TestSharedDay::theStatusTellsSinceWhenAndHowMany()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    // A desk that has not connected yet counts as offline since its start, at the time the test
    // environment gives.
    QCOMPARE(desk.StatusText(), QStringLiteral("Fuori rete dalle 09:05 - 0 da inviare"));
    QSignalSpy status(&desk, &SharedDesk::statusChanged);
    desk.Connected(0, 0);
    QCOMPARE(desk.StatusText(), QStringLiteral("In rete"));
    // The clock is moved before Disconnected, because the status names the moment the connection
    // ended.
    env.setNow(QDateTime(Day, QTime(11, 42)));
    desk.Disconnected();
    QVERIFY(desk.Record(Day, {from({}, 0, Change::Kind::Entry, visit("11:42", "Rossi"))}));
    QCOMPARE(desk.StatusText(), QStringLiteral("Fuori rete dalle 11:42 - 1 da inviare"));
    // At least one signal each for the connection, its end and the recorded change. More of them
    // are allowed.
    QVERIFY(status.size() >= 3);
}

void TestSharedDay::aRemovedDayIsToldAndNotSent()
{
    CoreEnvironment env;
    SharedDesk desk(QStringLiteral("nord"));
    QVERIFY(desk.Start());
    const QDate old(2023, 1, 9);
    QVERIFY(desk.Record(old, {from({}, 0, Change::Kind::Entry, visit("09:00", "Rossi"))}));
    QVERIFY(desk.Record(Day, {from({}, 0, Change::Kind::Entry, visit("09:00", "Bianchi"))}));
    desk.DayRemoved(old);
    QCOMPARE(desk.Removals(), QList<QDate>{old});
    // Two changes were recorded, but the one of the removed day no longer waits to be sent.
    QCOMPARE(desk.UnsentCount(), 1);
    QCOMPARE(DeskState::Read()->removals, QList<QDate>{old});
    // Numbers run on across days: Rossi took 1 in the old day and Bianchi 2. The list names the
    // removals the server has now been told, and they are then forgotten.
    desk.Sent(2, {old});
    QVERIFY(desk.Removals().isEmpty());
}

QTEST_GUILESS_MAIN(TestSharedDay)
#include "tst_sharedday.moc"
