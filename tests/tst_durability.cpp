#include "CoreSupport.h"
#include "VisitSteps.h"

#include "core/io/SafeWrite.h"
#include "core/register/DayFile.h"
#include "core/register/TodayRegister.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// What a child said before it was killed.
struct Killed
{
    int acknowledged = -1; // the last step it acknowledged; -1 when it could not be run
    QByteArray inside;     // where it stopped, when it was told to stop
    QProcess::ExitStatus status = QProcess::NormalExit;
};

// Starts the child with the arguments and kills it: the pause after it said
// it is ready or, when it was given a call to stop at, once it says it
// stopped there.
Killed killChild(const QStringList& arguments, int pauseMs, bool stops = false)
{
    Killed killed;
    QProcess child;
    child.start(QStringLiteral(SAVECHILD_PATH), arguments);
    if (!child.waitForStarted() || !child.waitForReadyRead(30000))
        return killed;
    QByteArray said = child.readAll();
    if (stops) {
        while (!said.contains("inside ")) {
            if (!child.waitForReadyRead(30000))
                return killed;
            said += child.readAll();
        }
    } else {
        QTest::qSleep(pauseMs);
    }
    child.kill();
    if (!child.waitForFinished(30000))
        return killed;
    said += child.readAll();
    killed.status = child.exitStatus();
    killed.acknowledged = 0;
    for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith("inside "))
            killed.inside = line.mid(7);
        else if (!line.isEmpty() && line != "ready")
            killed.acknowledged = line.toInt();
    }
    return killed;
}

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    void killedInTheMiddleOfSaves();
    void killedWhileVisitsComeIn();
    void killedAtTheDesk();
};

// A process killed at any moment of a save leaves the day file as it was
// before that save or as it is after it, never a mixture or a truncation:
// killed at each call of a save that changes a file, and at random moments.
void TestDurability::killedInTheMiddleOfSaves()
{
    CoreEnvironment env;
    const QString path = env.file("Registro_Visite_del_05_03_2024.acx");
    QStringList first, second;
    for (int i = 0; i < 20000; ++i) {
        first.append(QStringLiteral("Ingresso: 09:05   first %1").arg(i));
        second.append(QStringLiteral("Ingresso: 10:30   second %1 %2").arg(i).arg(i * 7));
    }
    const QByteArray a = DayFile::Format(first);
    const QByteArray b = DayFile::Format(second);

    QRandomGenerator random(20241215);
    QSet<QByteArray> callsSeen;
    for (int round = 0; round < 30; ++round) {
        QVERIFY(DayFile::Write(path, first));
        // Even rounds stop at a call of one of the first saves; odd rounds
        // are killed whenever the pause ends.
        const bool stops = round % 2 == 0;
        const int stop = round < 8 ? round / 2 + 1 : int(random.bounded(1, 25));
        const Killed killed = killChild(stops ? QStringList{"save", path, QString::number(stop)}
                                              : QStringList{"save", path},
                                        int(random.bounded(5, 120)), stops);
        QVERIFY2(killed.acknowledged >= 0, qPrintable(QString::number(round)));
        QCOMPARE(killed.status, QProcess::CrashExit);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray left = file.readAll();
        QVERIFY2(left == a || left == b,
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(left.size())));
        if (!stops)
            continue;
        // Save n writes the first content when n is even. Up to its rename
        // the file holds what the save before it wrote; after it, its own.
        const QList<QByteArray> where = killed.inside.split(' ');
        QCOMPARE(where.size(), 2);
        const int save = where[1].toInt();
        const bool renamed = where[0] == "folder-sync";
        const auto written = [&](int n) { return n % 2 == 0 ? a : b; };
        const QByteArray expected = renamed ? written(save) : save == 0 ? a : written(save - 1);
        QVERIFY2(left == expected, qPrintable(QStringLiteral("round %1: stopped at %2")
                                                  .arg(round)
                                                  .arg(QString::fromLatin1(killed.inside))));
        // The save under way had its temporary file until the rename.
        QCOMPARE(QFileInfo::exists(SafeWrite::TemporaryFor(path)), !renamed);
        callsSeen.insert(where[0]);
    }
#ifdef Q_OS_WIN
    // The rename goes through to the disk by itself: no folder is synced.
    QCOMPARE(callsSeen, QSet<QByteArray>({"write", "sync", "rename"}));
#else
    QCOMPARE(callsSeen, QSet<QByteArray>({"write", "sync", "rename", "folder-sync"}));
#endif
}

// Every visit acknowledged before a kill is in the recovery journal after
// it, in order, and the next run goes on from there.
void TestDurability::killedWhileVisitsComeIn()
{
    CoreEnvironment env;
    const QString path = env.file("Registro_Visite_del_05_03_2024.acx");
    env.writeFile("Registro_Visite_del_05_03_2024.acx", "Ingresso: 08:00   first\r\n");
    QRandomGenerator random(20241216);
    for (int round = 0; round < 15; ++round) {
        const int acknowledged =
            killChild({QStringLiteral("journal"), path}, int(random.bounded(5, 80))).acknowledged;
        QVERIFY(acknowledged >= 0);

        TodayRegister reg;
        reg.Load(path);
        const QStringList list = reg.lines();
        QVERIFY2(list.size() > acknowledged, qPrintable(QString::number(round)));
        QCOMPARE(list[0], QStringLiteral("Ingresso: 08:00   first"));
        for (int n = 1; n < list.size(); ++n)
            QCOMPARE(list[n], QStringLiteral("Ingresso: 09:05   visitor %1").arg(n));
    }
}

// Five hundred kills of a working register (fewer where each start of a
// process is slow, as under Wine), half of them at a chosen call that changes
// a file, half at any moment: every step that was acknowledged is there when
// the register opens again, and nothing else but the one step that was under
// way.
void TestDurability::killedAtTheDesk()
{
    CoreEnvironment env;
    const QString path = env.file("Registro_Visite_del_05_03_2024.acx");
    env.writeFile("Registro_Visite_del_05_03_2024.acx", "Ingresso: 08:00   first\r\n");
    QRandomGenerator random(20261216);
    QStringList before = *DayFile::Read(path);
    int killedMidway = 0;
#ifdef Q_OS_WIN
    constexpr int Rounds = 40;
#else
    constexpr int Rounds = 500;
#endif
    for (int round = 0; round < Rounds; ++round) {
        const bool stops = round % 2 == 0;
        QStringList arguments = {QStringLiteral("register"), path, QString::number(round)};
        if (stops)
            arguments.append(QString::number(random.bounded(1, 30)));
        const Killed killed = killChild(arguments, int(random.bounded(0, 12)), stops);
        const int acknowledged = killed.acknowledged;
        QVERIFY(acknowledged >= 0);
        QCOMPARE(killed.status, QProcess::CrashExit);
        if (stops)
            QCOMPARE(killed.inside.split(' ').value(1).toInt(), acknowledged + 1);

        TodayRegister reg;
        reg.Load(path);
        const QStringList after = reg.lines();
        const QStringList done = Replay(before, round, acknowledged);
        const QStringList oneMore = Replay(before, round, acknowledged + 1);
        QVERIFY2(after == done || after == oneMore,
                 qPrintable(QStringLiteral("round %1, %2 steps acknowledged, %3 lines found")
                                .arg(round)
                                .arg(acknowledged)
                                .arg(after.size())));
        killedMidway += stops && after == oneMore && oneMore != done;
        before = after;
    }
    qInfo("a step under way was found done after %d of %d stops", killedMidway, Rounds / 2);
    QVERIFY(killedMidway > 0);
}

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
