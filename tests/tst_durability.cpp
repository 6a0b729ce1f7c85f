#include "CoreSupport.h"
#include "VisitSteps.h"

#include "register/DayFile.h"
#include "register/TodayRegister.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Starts the child with the arguments, kills it the pause after it said it
// is ready, and gives the number of the last step it acknowledged: -1 when it
// could not be run.
int acknowledgedBeforeKill(const QStringList& arguments, int pauseMs,
                           QProcess::ExitStatus* status = nullptr)
{
    QProcess child;
    child.start(QStringLiteral(SAVECHILD_PATH), arguments);
    if (!child.waitForStarted() || !child.waitForReadyRead(10000))
        return -1;
    QTest::qSleep(pauseMs);
    child.kill();
    if (!child.waitForFinished(10000))
        return -1;
    if (status)
        *status = child.exitStatus();
    int acknowledged = 0;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && line != "ready")
            acknowledged = line.toInt();
    return acknowledged;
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
// before that save or as it is after it, never a mixture or a truncation.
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
    QVERIFY(DayFile::Write(path, first));

    QRandomGenerator random(20241215);
    int sawFirst = 0, sawSecond = 0, insideASave = 0;
    for (int round = 0; round < 25; ++round) {
        QProcess child;
        child.start(QStringLiteral(SAVECHILD_PATH), {QStringLiteral("save"), path});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QTest::qSleep(int(random.bounded(5, 120)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The kill found a save under way: its temporary file is there.
        insideASave += QFileInfo::exists(path + ".accolix-tmp");

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray left = file.readAll();
        QVERIFY2(left == a || left == b,
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(left.size())));
        (left == a ? sawFirst : sawSecond)++;
    }
    qInfo("first content left %d times, second %d times, %d kills inside a save", sawFirst,
          sawSecond, insideASave);
#ifndef Q_OS_WIN
    QVERIFY(insideASave > 0);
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
            acknowledgedBeforeKill({QStringLiteral("journal"), path}, int(random.bounded(5, 80)));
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

// Five hundred kills at any moment of a working register (fewer where each
// start of a process is slow, as under Wine): every step that
// was acknowledged is there when the register opens again, and nothing else
// but the one step that was under way.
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
        QProcess::ExitStatus status = QProcess::NormalExit;
        const int acknowledged =
            acknowledgedBeforeKill({QStringLiteral("register"), path, QString::number(round)},
                                   int(random.bounded(0, 12)), &status);
        QVERIFY(acknowledged >= 0);
        QCOMPARE(status, QProcess::CrashExit);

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
        killedMidway += after == oneMore && oneMore != done;
        before = after;
    }
    qInfo("a step under way was found done after %d of %d kills", killedMidway, Rounds);
#ifndef Q_OS_WIN
    QVERIFY(killedMidway > 0);
#endif
}

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
