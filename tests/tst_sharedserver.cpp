/*
 * Checks the program's connection classes against one running PostgreSQL server, and compares each
 * refusal with the exact Italian text. The server, its desks and the table accolix.change are
 * shared by the whole run: initTestCase creates the desks, two later slots store changes, and
 * nothing clears them in between. QtTest runs the slots in the order they are declared, and two
 * checks read the whole table, so that order is part of the test. Connect, Send, Fetch and
 * RemoveDay give back a problem or nothing, so success is written with a leading "!".
 */
#include "core/privacy/Settings.h"
#include "core/register/VisitLine.h"
#include "core/shared/Change.h"
#include "network/PqConnection.h"
#include "network/ServerLink.h"
#include "network/ServerProblem.h"

#include "ConnectionCases.h"
#include "ServerFixture.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <libpq-fe.h>

// The desk's connection to a real PostgreSQL 15 server that the test starts
// with the demonstration script: what it accepts, and each refusal with the
// reason the operator reads.
class TestSharedServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void testConnection_data();
    void testConnection();
    void plainTcpIsRefused();
    void aDeskWritesOnlyUnderItsOwnName();
    void aRemovedDayIsNotBroughtBack();
    void theAnswerComesBySignal();
    void aSilentServerIsGivenUp();
    void theServerStartsAgainWithItsRegister();

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
    {
        return m_server.Run(program, arguments, output);
    }
    Settings::Sharing desk(const QString& name, const QString& folder) const
    {
        return m_server.Desk(name, folder);
    }

    ServerFixture m_server;
    // Set once the server is up. QtTest calls cleanupTestCase even after initTestCase skipped or
    // failed, and then there is no server to stop.
    bool m_started = false;
};

void TestSharedServer::initTestCase()
{
    // An empty text means the server can be started here; otherwise the text is the reason shown
    // for skipping, and no test slot runs.
    if (const QString why = ServerFixture::Unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_started = m_server.Start();
    QVERIFY(m_started);
    QVERIFY(m_server.AddDesk(QStringLiteral("nord")));
    QVERIFY(m_server.AddDesk(QStringLiteral("sud")));
    // One bit for group or others is enough to fail: mode 0600 gives 0 under this mask, 0640 does
    // not. libpq refuses a private key that others may read.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(!(QFile::permissions(m_server.folder(QStringLiteral("nord/Postazione.key"))) & others));

    // Another authority, and a desk whose certificate it signed.
    const QString other = m_server.folder(QStringLiteral("altra"));
    QVERIFY(QDir().mkpath(other));
    // The -x509 option makes a self-signed certificate. CA:TRUE and keyCertSign are what allow it
    // to sign others, so the desk below is turned away for its unknown authority and not for a
    // malformed chain.
    QVERIFY(run(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", other + "/ca.key", "-out", other + "/ca.crt", "-days", "30",
                 "-subj", "/CN=Another authority", "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign"}));
    QVERIFY(m_server.AddDesk(QStringLiteral("intruso"), other));

    // A desk whose certificate the authority signed, and whose role is gone.
    QVERIFY(m_server.AddDesk(QStringLiteral("ignota")));
    // The certificate stays valid after this, so the refusal tested later can come from the
    // missing role alone.
    QCOMPARE(m_server.Query(QStringLiteral("DROP ROLE ignota")), QByteArray());
}

void TestSharedServer::cleanupTestCase()
{
    if (m_started)
        QVERIFY(m_server.Stop());
}

void TestSharedServer::testConnection_data()
{
    // The columns are not declared in this function, so this call has to come before the first
    // newRow. Desk name and folder are the same word in these cases.
    AddConnectionCases([this](const QString& name) { return desk(name, name); },
                       m_server.folder(QStringLiteral("altra/ca.crt")), ServerFixture::FreePort());

    // The rows below start from settings that work and spoil one thing each. Here the desk becomes
    // sud while the certificate files are still those in nord's folder.
    const Settings::Sharing nord = desk(QStringLiteral("nord"), QStringLiteral("nord"));
    Settings::Sharing anotherName = nord;
    anotherName.desk = QStringLiteral("sud");
    QTest::newRow("a desk's certificate used as another desk")
        << anotherName << false
        << QStringLiteral(
               "Connessione non riuscita: il server ha rifiutato il certificato della postazione.");
    QTest::newRow("a desk the server does not know")
        << desk(QStringLiteral("ignota"), QStringLiteral("ignota")) << false
        << QStringLiteral(
               "Connessione non riuscita: la postazione ignota non è registrata sul server.");
    // The expected text is built from the same path as the settings, because the message names the
    // full path of the file.
    Settings::Sharing noFile = nord;
    noFile.certificate = m_server.folder(QStringLiteral("nord/Manca.crt"));
    QTest::newRow("the certificate's file is missing")
        << noFile << false
        << QStringLiteral("Connessione non riuscita: file %1 non trovato.").arg(noFile.certificate);
    Settings::Sharing noDesk = nord;
    noDesk.desk.clear();
    QTest::newRow("no desk's name")
        << noDesk << false
        << QStringLiteral("Connessione non riuscita: manca il nome della postazione.");
}

void TestSharedServer::testConnection()
{
    CheckConnectionCase();
}

void TestSharedServer::plainTcpIsRefused()
{
    // With sslmode=disable libpq does not try TLS, and with gssencmode=disable it does not try GSS
    // encryption either, so the attempt is plain TCP and cannot be upgraded on the way.
    const QByteArray conninfo = QStringLiteral("host=127.0.0.1 port=%1 dbname=accolix user=nord "
                                               "sslmode=disable gssencmode=disable")
                                    .arg(m_server.port())
                                    .toUtf8();
    // PQconnectdb returns an object for a refused connection too, and null just when memory runs
    // out. The refusal has to be read from the status.
    PGconn* conn = PQconnectdb(conninfo.constData());
    QVERIFY(conn);
    // Status and message are copied out first, since the message belongs to the connection and is
    // gone after PQfinish. The comparisons come after it because a failing QCOMPARE leaves the
    // function at once and would skip the release.
    const ConnStatusType status = PQstatus(conn);
    const QString message = QString::fromUtf8(PQerrorMessage(conn));
    PQfinish(conn);
    QCOMPARE(status, CONNECTION_BAD);
    // The raw libpq message goes through the same translation as the program's own failures, so
    // this also checks that the server's wording is recognised.
    const ServerProblem problem = ServerProblem::FromConnection(
        message, QStringLiteral("127.0.0.1"), QStringLiteral("accolix"), QStringLiteral("nord"));
    QCOMPARE(QStringLiteral("Connessione non riuscita: %1").arg(problem.Reason()),
             QStringLiteral("Connessione non riuscita: il server accetta solo connessioni cifrate "
                            "con certificato."));
}

void TestSharedServer::aDeskWritesOnlyUnderItsOwnName()
{
    PqConnection nord;
    QVERIFY(!nord.Connect(desk(QStringLiteral("nord"), QStringLiteral("nord"))));
    const QDate day(2026, 12, 17);
    const Change own{QStringLiteral("nord"),
                     1,
                     QStringLiteral("nord"),
                     1,
                     Change::Kind::Entry,
                     Change::Field::Visitor,
                     VisitLine::Compose({"09:00", "Mario Rossi", "7", "", ""}),
                     {1000, 0}};
    QVERIFY(!nord.Send(day, own));
    // Sent again after a lost answer: stored once.
    QVERIFY(!nord.Send(day, own));

    // Both names are changed, so the change is what sud itself would send. The connection is still
    // the one opened with nord's certificate, and that is what the server must go by.
    Change asSud = own;
    asSud.desk = QStringLiteral("sud");
    asSud.visitDesk = QStringLiteral("sud");
    const std::optional<ServerProblem> refused = nord.Send(day, asSud);
    QVERIFY(refused);
    QCOMPARE(QStringLiteral("Connessione non riuscita: %1").arg(refused->Reason()),
             QStringLiteral("Connessione non riuscita: il server non accetta modifiche a nome di "
                            "un'altra postazione."));

    // There is no WHERE: the table must hold this one row. It proves that the repeated send added
    // nothing and the refused one left no trace, and it holds as long as no earlier slot has
    // stored a change.
    QCOMPARE(m_server.Query(QStringLiteral("SELECT desk || ':' || sequence FROM accolix.change")),
             QByteArray("nord:1"));
}

void TestSharedServer::aRemovedDayIsNotBroughtBack()
{
    PqConnection nord;
    PqConnection sud;
    QVERIFY(!nord.Connect(desk(QStringLiteral("nord"), QStringLiteral("nord"))));
    QVERIFY(!sud.Connect(desk(QStringLiteral("sud"), QStringLiteral("sud"))));
    const QDate day(2026, 1, 5);
    // Text and stamp are the same in each change; desk and sequence alone tell them apart.
    const auto entry = [&](const QString& name, qint64 sequence) {
        return Change{name,
                      sequence,
                      name,
                      sequence,
                      Change::Kind::Entry,
                      Change::Field::Visitor,
                      VisitLine::Compose({"09:00", "Anna Bianchi", "3", "", ""}),
                      {2000, 0}};
    };
    QVERIFY(!sud.Send(day, entry(QStringLiteral("sud"), 10)));
    // The removal comes from nord although the change is sud's, so it has to work across desks.
    QVERIFY(!nord.RemoveDay(day));
    // A desk that was away sends that day's change later, and one sent before
    // again.
    QVERIFY(!sud.Send(day, entry(QStringLiteral("sud"), 11)));
    QVERIFY(!sud.Send(day, entry(QStringLiteral("sud"), 10)));

    // Sequence 10 was stored as an entry and emptied by the removal; 11 arrived afterwards and was
    // stored already emptied. Sending 10 again gave no third row. The rows stay, without their
    // text, so a late copy is still known.
    QCOMPARE(m_server.Query(QStringLiteral(
                 "SELECT desk || ':' || sequence || ':' || kind || ':' || value FROM "
                 "accolix.change WHERE day = '2026-01-05' ORDER BY position")),
             QByteArray("sud:10:removed:\nsud:11:removed:"));
}

void TestSharedServer::theAnswerComesBySignal()
{
    ServerLink link;
    // The spy has to be listening before the test starts, or a quick answer could be missed.
    QSignalSpy tested(&link, &ServerLink::Tested);
    link.Test(desk(QStringLiteral("sud"), QStringLiteral("sud")));
    // Bounded: the connection's own timeout is far shorter.
    QVERIFY(tested.wait(60000));
    QCOMPARE(tested.size(), 1);
    QCOMPARE(tested.at(0).at(0).toBool(), true);
    QCOMPARE(tested.at(0).at(1).toString(),
             QStringLiteral("Connessione riuscita: postazione sud sul server localhost."));
}

// A server that keeps the connection and never answers, as behind a router
// that lost its answers: the statement gives up at its deadline.
void TestSharedServer::aSilentServerIsGivenUp()
{
    PqConnection nord;
    QVERIFY(!nord.Connect(desk(QStringLiteral("nord"), QStringLiteral("nord"))));
    // Connections of earlier slots may still be listed for this role, so the newest backend is
    // taken: the one opened just above.
    const QByteArray backend =
        m_server.Query(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE usename = 'nord' "
                                      "ORDER BY backend_start DESC LIMIT 1"));
    // toInt gives 0 for an empty or unreadable answer. Without this check, kill would be run with
    // no proper process number.
    QVERIFY2(backend.toInt() > 0, backend.constData());
    // A stopped process keeps its socket open, so the statement can be sent and no error comes
    // back; the client's own deadline is all that can end the wait.
    QVERIFY(m_server.Run(QStringLiteral("kill"),
                         {QStringLiteral("-STOP"), QString::fromLatin1(backend)}));
    // The limit is static and so applies to each connection in the process. Half a second keeps
    // the test short.
    PqConnection::SetAnswerMs(500);
    QList<SharedDesk::Dated> changes;
    qint64 last = 0;
    const std::optional<ServerProblem> problem = nord.Fetch(0, 10, changes, last);
    // The limit and the backend are put back before the first check on the result. A failing
    // QVERIFY would otherwise leave later slots with 500 ms, and the server with a stopped
    // process.
    PqConnection::SetAnswerMs(60 * 1000);
    QVERIFY(m_server.Run(QStringLiteral("kill"),
                         {QStringLiteral("-CONT"), QString::fromLatin1(backend)}));
    QVERIFY(problem);
    QCOMPARE(problem->kind, ServerProblem::Kind::Unreachable);
    QCOMPARE(problem->detail, QStringLiteral("no answer within 500 ms"));
    // After a deadline has passed, the connection is closed and opened again; the same fetch must
    // then succeed.
    nord.Close();
    QVERIFY(!nord.Connect(desk(QStringLiteral("nord"), QStringLiteral("nord"))));
    QVERIFY(!nord.Fetch(0, 10, changes, last));
}

// Started again, the server runs the schema again over the register it has.
void TestSharedServer::theServerStartsAgainWithItsRegister()
{
    QVERIFY(m_server.StartAgain());
    QCOMPARE(ServerLink::TestNow(desk(QStringLiteral("nord"), QStringLiteral("nord"))).text,
             QStringLiteral("Connessione riuscita: postazione nord sul server localhost."));
    // The three rows are nord:1, sud:10 and sud:11 from the slots above, so running the schema
    // again neither dropped nor doubled any. Run by itself, this slot would not find them.
    QCOMPARE(m_server.Query(QStringLiteral("SELECT count(*) FROM accolix.change")),
             QByteArray("3"));
}

QTEST_GUILESS_MAIN(TestSharedServer)
#include "tst_sharedserver.moc"
