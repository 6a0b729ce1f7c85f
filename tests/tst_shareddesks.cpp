/*
 * Steers whole desk programs from outside and watches them agree. Open starts a DeskProcess in a
 * folder of the current round, and tests give it commands through Ask, with tabs between the
 * fields. Converged then polls the desks until they show the expected lines, and SQL queries tell
 * what the server stored. Faults are made by stopping the server, killing a desk or putting a
 * Proxy in between. Around each test, init empties the tables and cleanup lets the desks go.
 */
#include "core/register/VisitLine.h"

#include "DeskProcess.h"
#include "ServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

using Desk = DeskProcess;
constexpr int Patience = DeskProcess::Patience;

// The desks here run on the real date, so a day file laid down for them has to bear the current
// one in its name.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy"));
}

QString visit(const QString& entry, const QString& visitor, const QString& pass,
              const QString& exit = {}, const QString& note = {})
{
    return VisitLine::Compose({entry, visitor, pass, exit, note});
}

// A loopback relay between a desk and the server that can cut the
// connection, hold what the server says, or lose it.
class Proxy : public QObject
{
public:
    // What the desk says reaches the server in each mode; only the way back differs. Pass hands
    // answers on, Hold keeps them until Pass is set, and Lose drops those for a single connection.
    enum class Mode { Pass, Hold, Lose };

    explicit Proxy(int serverPort) : m_serverPort(serverPort)
    {
        m_listener.listen(QHostAddress::LocalHost);
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so they are all taken.
            while (QTcpSocket* desk = m_listener.nextPendingConnection()) {
                // The server side is a child of the desk side, so deleting the desk's socket ends
                // both.
                auto* server = new QTcpSocket(desk);
                server->connectToHost(QHostAddress::LocalHost, quint16(m_serverPort));
                m_pairs.append(std::pair(desk, server));
                connect(desk, &QTcpSocket::readyRead, server, [this, desk, server] {
                    // The first connection that sends something in this mode is the one whose
                    // answers are lost. The others go on as usual.
                    if (m_mode == Mode::Lose && !m_losing)
                        m_losing = desk;
                    server->write(desk->readAll());
                });
                connect(server, &QTcpSocket::readyRead, desk, [this, desk, server] {
                    if (m_mode == Mode::Hold)
                        m_held[desk] += server->readAll();
                    else if (m_mode == Mode::Lose && desk == m_losing)
                        (void)server->readAll();
                    else
                        desk->write(server->readAll());
                });
                connect(desk, &QTcpSocket::disconnected, desk, &QObject::deleteLater);
                // An end on either side closes the pair: the server's end closes the desk's
                // socket, and the desk's own end then deletes both.
                connect(server, &QTcpSocket::disconnected, desk, &QTcpSocket::disconnectFromHost);
                // The lists are keyed by the desk's socket and must forget it when it dies.
                // Otherwise SetMode or Cut would later use a dead pointer.
                connect(desk, &QObject::destroyed, this, [this, desk] {
                    m_held.remove(desk);
                    if (m_losing == desk)
                        m_losing = nullptr;
                    m_pairs.removeIf([desk](const auto& pair) { return pair.first == desk; });
                });
            }
        });
    }

    // The listener was given no port, so the system picked a free one. Desks have to be told this
    // number.
    int port() const { return m_listener.serverPort(); }
    // Lose loses the answers to what one connection sends from then on, and
    // no answer to what was sent before.
    void SetMode(Mode mode)
    {
        m_mode = mode;
        // Each call forgets the chosen connection, so setting Lose again picks a new one.
        m_losing = nullptr;
        if (mode != Mode::Pass)
            return;
        // The held answers go out before the event loop can bring new ones, so each desk gets its
        // bytes in the order the server sent them.
        for (auto it = m_held.begin(); it != m_held.end(); ++it)
            it.key()->write(it.value());
        m_held.clear();
    }
    // Every connection reset, as by a router that lost it.
    void Cut()
    {
        m_held.clear();
        m_losing = nullptr;
        // A copy is walked, because m_pairs shrinks whenever a desk's socket is destroyed.
        const auto pairs = m_pairs;
        for (const auto& [desk, server] : pairs) {
            // abort closes at once and drops what is still waiting to be written, where
            // disconnectFromHost would first send it.
            desk->abort();
            server->abort();
            // The disconnected signal may have asked for this already; asking twice does no harm.
            desk->deleteLater();
        }
    }

private:
    int m_serverPort;
    Mode m_mode = Mode::Pass;
    QList<std::pair<QTcpSocket*, QTcpSocket*>> m_pairs;
    // Answers kept back in Hold, by the desk's socket they are meant for.
    QHash<QTcpSocket*, QByteArray> m_held;
    // Null until a connection sends something in Lose.
    QTcpSocket* m_losing = nullptr;
    // Last, so that its connections go first, while the lists they touch are
    // still there.
    QTcpServer m_listener;
};

} // namespace

// Desks that share one register through a real PostgreSQL 15 server, each a
// program of its own in a folder of its own: what one desk does reaches the
// others, and no fault of the network, the server or a desk loses or doubles
// a change.
class TestSharedDesks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void desksKeepOneRegister();
    void theLaterEditWinsAndTheOtherIsLogged();
    void linesOfTheDayBeforeSharingAreSentOnce();
    void anHourOfflineIsSentOnReturn();
    void aDeskKilledWhileSendingLosesNothing();
    void aCutOrLostAnswerStoresEachChangeOnce();
    void aHeldConnectionFreezesNothing();
    void aClockOffIsTold();

private:
    // Port 0 means the server's own port; a test passes the port of a Proxy to go through the
    // relay. The result is null if the desk does not start.
    Desk* Open(const QString& name, int port = 0, int clockMinutes = 0);
    // Every desk holds these lines, has sent everything, and its day file is
    // the same as every other's.
    void Converged(const QStringList& expected);

    ServerFixture m_server;
    // Stays false when the tests are skipped or the server does not start, so that cleanupTestCase
    // does not stop what never ran.
    bool m_started = false;
    int m_round = 0;
    // The list keeps the desks alive. The plain pointers from Open are good only while their desk
    // is in it.
    QList<std::shared_ptr<Desk>> m_desks;
};

void TestSharedDesks::initTestCase()
{
    if (const QString why = ServerFixture::Unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_started = m_server.Start();
    QVERIFY(m_started);
    // Added once for all tests: init empties the changes and the removed days and leaves the desks
    // known.
    for (const char* name : {"nord", "sud", "est"})
        QVERIFY(m_server.AddDesk(QString::fromLatin1(name)));
}

void TestSharedDesks::cleanupTestCase()
{
    if (m_started)
        QVERIFY(m_server.Stop());
}

// Each test a register of its own: the server forgets the day, and the desks
// start in new folders.
void TestSharedDesks::init()
{
    // Counted up first, since Open builds the desks' folders from this number.
    ++m_round;
    QCOMPARE(m_server.Query(QStringLiteral("TRUNCATE accolix.change, accolix.removed_day")),
             QByteArray());
}

void TestSharedDesks::cleanup()
{
    m_desks.clear();
}

Desk* TestSharedDesks::Open(const QString& name, int port, int clockMinutes)
{
    // The folder depends on round and name only, so a desk opened again under its name in the same
    // test finds the files it left.
    auto desk = std::make_shared<Desk>(
        name, m_server.folder(QStringLiteral("round%1/%2").arg(m_round).arg(name)));
    if (!desk->Start(QStringLiteral("localhost"), port ? port : m_server.port(),
                     m_server.folder(name), clockMinutes))
        return nullptr;
    // Only a desk that started is listed, so Converged does not wait for one that never ran.
    m_desks.append(desk);
    return desk.get();
}

void TestSharedDesks::Converged(const QStringList& expected)
{
    const QDeadlineTimer deadline(Patience);
    bool same = false;
    while (!same && !deadline.hasExpired()) {
        same = true;
        for (const auto& desk : std::as_const(m_desks)) {
            // The fields are 1 for connected, the count of unsent changes and the text for the
            // user. value gives an empty string for a missing field, so a short answer counts as
            // not ready yet.
            const QStringList status = desk->Status();
            same = same && status.value(0) == u"1" && status.value(1) == u"0" &&
                   desk->Lines() == expected;
        }
        // qWait keeps the event loop turning. A Proxy lives in this process, and a plain sleep
        // would stop the very traffic that is waited for.
        if (!same)
            QTest::qWait(50);
    }
    // Asked once more outside the loop, so that after a timeout the failure shows which lines
    // differ.
    for (const auto& desk : std::as_const(m_desks))
        QCOMPARE(desk->Lines(), expected);
    // The day files are compared only after each desk was told to save, so that they hold the
    // lines just checked.
    for (const auto& desk : std::as_const(m_desks))
        QVERIFY(desk->Ask(QStringLiteral("save")));
    const QByteArray first = m_desks.first()->DayFile();
    // The file is expected in Latin-1 with CR LF after each line, the last one included.
    QCOMPARE(first, QByteArray(expected.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"));
    for (const auto& desk : std::as_const(m_desks))
        QCOMPARE(desk->DayFile(), first);
}

void TestSharedDesks::desksKeepOneRegister()
{
    Desk* nord = Open(QStringLiteral("nord"));
    Desk* sud = Open(QStringLiteral("sud"));
    Desk* est = Open(QStringLiteral("est"));
    QVERIFY(nord && sud && est);
    QVERIFY(nord->Ask(QStringLiteral("add\t09:00\tMario Rossi\t1")));
    QVERIFY(sud->Ask(QStringLiteral("add\t09:02\tAnna Verdi\t2")));
    QVERIFY(est->Ask(QStringLiteral("add\t09:05\tLuca Bianchi\t3")));
    Converged({visit("09:00", "Mario Rossi", "1"), visit("09:02", "Anna Verdi", "2"),
               visit("09:05", "Luca Bianchi", "3")});

    // Out through another desk than the one that let them in; edited and
    // deleted anywhere.
    QVERIFY(sud->Ask(QStringLiteral("exit\tMario Rossi\t10:00")));
    QVERIFY(est->Ask(QStringLiteral("edit\tAnna Verdi\tnote\tDitta Gialli")));
    QVERIFY(nord->Ask(QStringLiteral("delete\tLuca Bianchi")));
    Converged({visit("09:00", "Mario Rossi", "1", "10:00"),
               visit("09:02", "Anna Verdi", "2", {}, "Ditta Gialli")});
    // Each desk let one visitor in and made one later change: est the edit, nord the deletion, sud
    // the exit. The deletion is a row of its own and takes none away, so six rows remain for two
    // visits.
    QCOMPARE(m_server.Query(QStringLiteral(
                 "SELECT desk || ':' || count(*) FROM accolix.change GROUP BY desk ORDER BY desk")),
             QByteArray("est:2\nnord:2\nsud:2"));
}

void TestSharedDesks::theLaterEditWinsAndTheOtherIsLogged()
{
    Desk* nord = Open(QStringLiteral("nord"));
    Desk* sud = Open(QStringLiteral("sud"));
    QVERIFY(nord && sud);
    QVERIFY(nord->Ask(QStringLiteral("add\t09:00\tMario Rossi\t1")));
    Converged({visit("09:00", "Mario Rossi", "1")});

    // Both edit the pass while neither sees the other: the later edit stays.
    QVERIFY(m_server.StopImmediately());
    // With the server down both edits wait at their desks. nord is asked first, so the edit of sud
    // is the later one and 22 has to win, whichever desk reconnects first.
    QVERIFY(nord->Ask(QStringLiteral("edit\tMario Rossi\tpass\t11")));
    QVERIFY(sud->Ask(QStringLiteral("edit\tMario Rossi\tpass\t22")));
    QVERIFY(m_server.StartAgain());
    Converged({visit("09:00", "Mario Rossi", "22")});

    // Each desk's log keeps the edit that lost, with the desk that made it.
    for (const auto& desk : std::as_const(m_desks)) {
        // The desks meet the two edits in opposite order: nord has 11 and then learns of 22, sud
        // has 22 and then learns of 11. Both logs still have to name 11 as the one replaced.
        const QList<QByteArray> lines = desk->ChangeLog().split('\n');
        QStringList replaced;
        for (const QByteArray& line : lines)
            if (line.contains("Modifica sostituita da un'altra postazione"))
                replaced << QString::fromUtf8(line.trimmed()).section(QLatin1Char('\t'), 3);
        // Past the first three fields stand the value that lost, the value that won and the desk
        // of the lost edit. One such line is expected, so an edit logged twice would fail as well.
        QCOMPARE(replaced, QStringList{QStringLiteral("11\t22\tnord")});
    }
}

void TestSharedDesks::linesOfTheDayBeforeSharingAreSentOnce()
{
    const QString folder = m_server.folder(QStringLiteral("round%1/nord").arg(m_round));
    QVERIFY(QDir().mkpath(folder));
    QFile day(folder + QStringLiteral("/Registro_Visite_del_%1.acx").arg(today()));
    QVERIFY(day.open(QIODevice::WriteOnly));
    // The later visit is written first, so the test also shows that the lines are put in order of
    // time.
    day.write((visit("08:30", "Carla Neri", "5", "08:45") + QStringLiteral("\r\n") +
               visit("08:10", "Piero Blu", "4") + QStringLiteral("\r\n"))
                  .toLatin1());
    day.close();

    Desk* nord = Open(QStringLiteral("nord"));
    Desk* sud = Open(QStringLiteral("sud"));
    QVERIFY(nord && sud);
    const QStringList both{visit("08:10", "Piero Blu", "4"),
                           visit("08:30", "Carla Neri", "5", "08:45")};
    Converged(both);
    // Started again, the desk does not send them a second time.
    QVERIFY(nord->Quit());
    // nord was opened first and so is the first in the list. It has to go before the new one
    // starts, and the old pointer must not be used after this.
    m_desks.removeFirst();
    QVERIFY(Open(QStringLiteral("nord")));
    Converged(both);
    // One change for each old line, the exit of Carla Neri being part of hers. A second sending
    // would make four.
    QCOMPARE(m_server.Query(QStringLiteral("SELECT count(*) FROM accolix.change")),
             QByteArray("2"));
}

void TestSharedDesks::anHourOfflineIsSentOnReturn()
{
    Desk* nord = Open(QStringLiteral("nord"));
    Desk* sud = Open(QStringLiteral("sud"));
    QVERIFY(nord && sud);
    QVERIFY(nord->Ask(QStringLiteral("add\t08:00\tPrimo Ospite\t0")));
    Converged({visit("08:00", "Primo Ospite", "0")});

    QVERIFY(m_server.StopImmediately());
    // The exit is made last, by the other desk, but the line stands first by its entry time, so it
    // is expected here from the start.
    QStringList expected{visit("08:00", "Primo Ospite", "0", "10:00")};
    for (int minute = 0; minute < 60; ++minute) {
        const QString time = QStringLiteral("09:%1").arg(minute, 2, 10, QLatin1Char('0'));
        // Even minutes go to nord and odd ones to sud, thirty each. sud also records the exit, so
        // the count of 30 below holds for nord only.
        Desk* desk = minute % 2 ? sud : nord;
        const QString name = QStringLiteral("Ospite %1").arg(minute);
        QVERIFY(desk->Ask(QStringLiteral("add\t%1\t%2\t%3").arg(time, name).arg(minute)));
        expected << visit(time, name, QString::number(minute));
    }
    QVERIFY(sud->Ask(QStringLiteral("exit\tPrimo Ospite\t10:00")));
    const QStringList away = nord->Status();
    QCOMPARE(away.value(0), QStringLiteral("0"));
    QCOMPARE(away.value(1), QStringLiteral("30"));
    // The time is the real one at which the connection was lost, so only its form can be checked.
    QVERIFY2(QRegularExpression(QStringLiteral("^Fuori rete dalle \\d\\d:\\d\\d - 30 da inviare$"))
                 .match(away.value(2))
                 .hasMatch(),
             qPrintable(away.value(2)));

    QVERIFY(m_server.StartAgain());
    Converged(expected);
    QCOMPARE(nord->Status().value(2), QStringLiteral("In rete"));
}

void TestSharedDesks::aDeskKilledWhileSendingLosesNothing()
{
    Desk* nord = Open(QStringLiteral("nord"));
    Desk* sud = Open(QStringLiteral("sud"));
    QVERIFY(nord && sud);
    QStringList expected;
    for (int i = 0; i < 200; ++i) {
        // Runs from 08:00 to 11:19, for i = 199. No two visits share a time, which leaves only one
        // possible order.
        const QString time = QStringLiteral("%1:%2")
                                 .arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Visitatore %1").arg(i);
        QVERIFY(nord->Ask(QStringLiteral("add\t%1\t%2\t%3").arg(time, name).arg(i)));
        expected << visit(time, name, QString::number(i));
    }
    // Killed at once: some of its changes are on their way, some not yet.
    nord->Kill();
    // The killed desk is the first in the list. Its successor takes over the folder, and with it
    // the changes that were not yet confirmed.
    m_desks.removeFirst();
    QVERIFY(Open(QStringLiteral("nord")));
    Converged(expected);
    // 200 rows numbered from 1 to 200: none is missing, and none was stored again under a new
    // number.
    QCOMPARE(m_server.Query(QStringLiteral("SELECT count(*), min(sequence), max(sequence) FROM "
                                           "accolix.change WHERE desk = 'nord'")),
             QByteArray("200|1|200"));
}

void TestSharedDesks::aCutOrLostAnswerStoresEachChangeOnce()
{
    // Only sud goes through the relay. nord talks to the server directly and so can bear witness
    // to what was stored.
    Proxy proxy(m_server.port());
    Desk* nord = Open(QStringLiteral("nord"));
    Desk* sud = Open(QStringLiteral("sud"), proxy.port());
    QVERIFY(nord && sud);
    QVERIFY(sud->Ask(QStringLiteral("add\t09:00\tMario Rossi\t1")));
    Converged({visit("09:00", "Mario Rossi", "1")});

    // The answers to what the desk sends next are lost: the commit happens,
    // its answer never comes, and the connection is then cut.
    nord->ForgetNews();
    proxy.SetMode(Proxy::Mode::Lose);
    QVERIFY(sud->Ask(QStringLiteral("add\t09:10\tAnna Verdi\t2")));
    // That nord has the change proves it was committed while sud is still without an answer.
    // Cutting earlier might only test a change that never arrived.
    QCOMPARE(nord->WaitFor(QStringLiteral("received")), QStringLiteral("received"));
    proxy.Cut();
    proxy.SetMode(Proxy::Mode::Pass);
    // Reset while idle, then while sending.
    proxy.Cut();
    QVERIFY(sud->Ask(QStringLiteral("exit\tMario Rossi\t10:00")));
    proxy.Cut();
    Converged({visit("09:00", "Mario Rossi", "1", "10:00"), visit("09:10", "Anna Verdi", "2")});
    // Two entries and one exit. The entry whose answer was lost is sent again but not stored
    // again, and the highest number shows that it kept its own.
    QCOMPARE(m_server.Query(QStringLiteral("SELECT count(*), max(sequence) FROM accolix.change "
                                           "WHERE desk = 'sud'")),
             QByteArray("3|3"));
}

void TestSharedDesks::aHeldConnectionFreezesNothing()
{
    Proxy proxy(m_server.port());
    Desk* nord = Open(QStringLiteral("nord"), proxy.port());
    QVERIFY(nord);
    QVERIFY(nord->Ask(QStringLiteral("add\t09:00\tMario Rossi\t1")));
    Converged({visit("09:00", "Mario Rossi", "1")});
    proxy.SetMode(Proxy::Mode::Hold);
    // The server's answers wait in the relay: the desk goes on all the same.
    for (int i = 0; i < 5; ++i)
        QVERIFY(nord->Ask(QStringLiteral("add\t09:1%1\tOspite %1\t%1").arg(i)));
    // The first line and the five added while no answer came through.
    QCOMPARE(nord->Lines().size(), 6);
    QVERIFY(nord->Ask(QStringLiteral("save")));
    // A change counts as unsent until an answer confirms it, and the relay is keeping the answers
    // back.
    QCOMPARE(nord->Status().value(1).toInt() > 0, true);
    // Lets the held answers go over the connection that is still open, so the desk catches up
    // without a new one.
    proxy.SetMode(Proxy::Mode::Pass);
    QStringList expected{visit("09:00", "Mario Rossi", "1")};
    for (int i = 0; i < 5; ++i)
        expected << visit(QStringLiteral("09:1%1").arg(i), QStringLiteral("Ospite %1").arg(i),
                          QString::number(i));
    Converged(expected);
}

void TestSharedDesks::aClockOffIsTold()
{
    // Port 0 goes straight to the server, and the desk's clock is set off by 7 minutes. The desk
    // has to tell of it unasked, with that number in its text.
    Desk* nord = Open(QStringLiteral("nord"), 0, 7);
    QVERIFY(nord);
    QCOMPARE(nord->WaitFor(QStringLiteral("clock")),
             QStringLiteral("clock\tL'orologio di questo computer differisce di 7 minuti da quello "
                            "del server. Correggere l'ora del computer."));
}

// No window is needed, but the sockets of Proxy depend on the event loop that comes with the
// application object.
QTEST_GUILESS_MAIN(TestSharedDesks)
#include "tst_shareddesks.moc"
