#include "core/privacy/Settings.h"
#include "core/register/VisitLine.h"
#include "core/shared/Change.h"
#include "network/PqConnection.h"
#include "network/ServerLink.h"
#include "network/ServerProblem.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Settings::Sharing)

namespace {

const QString PgCtl = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");

// A port of the loopback that nothing listens on, as the system gives it.
int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (s >= 0)
        close(s);
    return port;
}

} // namespace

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
    void theServerStartsAgainWithItsRegister();

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);
    Settings::Sharing desk(const QString& name, const QString& folder) const;

    QTemporaryDir m_dir;
    QString m_server;
    int m_port = 0;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    bool m_started = false;
};

bool TestSharedServer::run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    // A server's first start makes its cluster: bounded, not timed.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        qWarning() << program << arguments << "did not end";
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << "failed:" << errors;
        return false;
    }
    return true;
}

Settings::Sharing TestSharedServer::desk(const QString& name, const QString& folder) const
{
    Settings::Sharing sharing;
    sharing.active = true;
    sharing.server = QStringLiteral("localhost");
    sharing.port = m_port;
    sharing.desk = name;
    sharing.certificate = m_dir.filePath(folder + QStringLiteral("/Postazione.crt"));
    sharing.key = m_dir.filePath(folder + QStringLiteral("/Postazione.key"));
    sharing.authority = m_dir.filePath(folder + QStringLiteral("/Autorita.crt"));
    return sharing;
}

void TestSharedServer::initTestCase()
{
    if (!QFileInfo::exists(PgCtl))
        QSKIP("PostgreSQL 15 is not installed (scripts/install-deps.sh installs postgresql-15)");
    if (geteuid() != 0)
        QSKIP("server/demo-server.sh runs as root, and this test is not root");
    QVERIFY(m_dir.isValid());
    // The server runs as postgres, and reaches its folder.
    QVERIFY(QFile::setPermissions(
        m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    m_server = m_dir.filePath(QStringLiteral("server"));
    QByteArray exports;
    // A free port may be taken between the asking and the start: a few tries.
    for (int attempt = 0; attempt < 3 && !m_started; ++attempt) {
        m_port = FreePort();
        QVERIFY(m_port > 0);
        m_started = run(QStringLiteral("bash"),
                        {QStringLiteral(SERVER_DIR "/demo-server.sh"), QStringLiteral("start"),
                         m_server, QString::number(m_port)},
                        &exports);
    }
    QVERIFY(m_started);
    for (const QByteArray& line : exports.split('\n')) {
        if (!line.startsWith("export "))
            continue;
        const QByteArray assignment = line.mid(7);
        const qsizetype equals = assignment.indexOf('=');
        QVERIFY(equals > 0);
        m_environment.insert(QString::fromUtf8(assignment.left(equals)),
                             QString::fromUtf8(assignment.mid(equals + 1)));
    }
    QCOMPARE(m_environment.value(QStringLiteral("PGPORT")), QString::number(m_port));
    QCOMPARE(m_environment.value(QStringLiteral("PGSSLMODE")), QStringLiteral("verify-full"));

    const auto addDesk = [&](const QString& ca, const QString& name) {
        return run(QStringLiteral("bash"),
                   {QStringLiteral(SERVER_DIR "/add-desk.sh"), QStringLiteral("--ca"), ca,
                    QStringLiteral("--out"), m_dir.filePath(name), name});
    };
    const QString ca = m_server + QStringLiteral("/ca");
    QVERIFY(addDesk(ca, QStringLiteral("nord")));
    QVERIFY(addDesk(ca, QStringLiteral("sud")));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(!(QFile::permissions(m_dir.filePath(QStringLiteral("nord/Postazione.key"))) & others));

    // Another authority, and a desk whose certificate it signed.
    const QString other = m_dir.filePath(QStringLiteral("altra"));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(run(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", other + "/ca.key", "-out", other + "/ca.crt", "-days", "30",
                 "-subj", "/CN=Another authority", "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign"}));
    QVERIFY(addDesk(other, QStringLiteral("intruso")));

    // A desk whose certificate the authority signed, and whose role is gone.
    QVERIFY(addDesk(ca, QStringLiteral("ignota")));
    QVERIFY(run(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-c", "DROP ROLE ignota"}));
}

void TestSharedServer::cleanupTestCase()
{
    if (m_started)
        QVERIFY(run(QStringLiteral("bash"), {QStringLiteral(SERVER_DIR "/demo-server.sh"),
                                             QStringLiteral("stop"), m_server}));
}

void TestSharedServer::testConnection_data()
{
    QTest::addColumn<Settings::Sharing>("settings");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    const Settings::Sharing nord = desk(QStringLiteral("nord"), QStringLiteral("nord"));
    QTest::newRow("a desk of the register")
        << nord << true
        << QStringLiteral("Connessione riuscita: postazione nord sul server localhost.");
    Settings::Sharing byAddress = nord;
    byAddress.server = QStringLiteral("127.0.0.1");
    QTest::newRow("the server by its address")
        << byAddress << true
        << QStringLiteral("Connessione riuscita: postazione nord sul server 127.0.0.1.");

    Settings::Sharing otherAuthority = nord;
    otherAuthority.authority = m_dir.filePath(QStringLiteral("altra/ca.crt"));
    QTest::newRow("the server's certificate is not of the authority given")
        << otherAuthority << false
        << QStringLiteral("Connessione non riuscita: il certificato del server non è firmato "
                          "dall'autorità di certificazione indicata.");
    Settings::Sharing intruder = desk(QStringLiteral("intruso"), QStringLiteral("intruso"));
    intruder.authority = nord.authority;
    QTest::newRow("the desk's certificate is of another authority")
        << intruder << false
        << QStringLiteral(
               "Connessione non riuscita: il server ha rifiutato il certificato della postazione.");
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
    Settings::Sharing database = nord;
    database.database = QStringLiteral("registro");
    QTest::newRow("a database the server does not have")
        << database << false
        << QStringLiteral("Connessione non riuscita: il database registro non esiste sul server.");
    Settings::Sharing away = nord;
    away.port = FreePort();
    QTest::newRow("no server on that port")
        << away << false << QStringLiteral("Connessione non riuscita: server non raggiungibile.");
    Settings::Sharing noFile = nord;
    noFile.certificate = m_dir.filePath(QStringLiteral("nord/Manca.crt"));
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
    QFETCH(Settings::Sharing, settings);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    const ServerLink::Answer answer = ServerLink::TestNow(settings);
    QCOMPARE(answer.text, text);
    QCOMPARE(answer.ok, ok);
}

void TestSharedServer::plainTcpIsRefused()
{
    const QByteArray conninfo = QStringLiteral("host=127.0.0.1 port=%1 dbname=accolix user=nord "
                                               "sslmode=disable gssencmode=disable")
                                    .arg(m_port)
                                    .toUtf8();
    PGconn* conn = PQconnectdb(conninfo.constData());
    QVERIFY(conn);
    const ConnStatusType status = PQstatus(conn);
    const QString message = QString::fromUtf8(PQerrorMessage(conn));
    PQfinish(conn);
    QCOMPARE(status, CONNECTION_BAD);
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

    Change asSud = own;
    asSud.desk = QStringLiteral("sud");
    asSud.visitDesk = QStringLiteral("sud");
    const std::optional<ServerProblem> refused = nord.Send(day, asSud);
    QVERIFY(refused);
    QCOMPARE(QStringLiteral("Connessione non riuscita: %1").arg(refused->Reason()),
             QStringLiteral("Connessione non riuscita: il server non accetta modifiche a nome di "
                            "un'altra postazione."));

    QByteArray rows;
    QVERIFY(run(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                {"-X", "-tA", "-c", "SELECT desk || ':' || sequence FROM accolix.change"}, &rows));
    QCOMPARE(rows.trimmed(), QByteArray("nord:1"));
}

void TestSharedServer::aRemovedDayIsNotBroughtBack()
{
    PqConnection nord;
    PqConnection sud;
    QVERIFY(!nord.Connect(desk(QStringLiteral("nord"), QStringLiteral("nord"))));
    QVERIFY(!sud.Connect(desk(QStringLiteral("sud"), QStringLiteral("sud"))));
    const QDate day(2026, 1, 5);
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
    QVERIFY(!nord.RemoveDay(day));
    // A desk that was away sends that day's change later, and one sent before
    // again.
    QVERIFY(!sud.Send(day, entry(QStringLiteral("sud"), 11)));
    QVERIFY(!sud.Send(day, entry(QStringLiteral("sud"), 10)));

    QByteArray rows;
    QVERIFY(run(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                {"-X", "-tA", "-c",
                 "SELECT desk || ':' || sequence || ':' || kind || ':' || value FROM "
                 "accolix.change WHERE day = '2026-01-05' ORDER BY position"},
                &rows));
    QCOMPARE(rows.trimmed(), QByteArray("sud:10:removed:\nsud:11:removed:"));
}

void TestSharedServer::theAnswerComesBySignal()
{
    ServerLink link;
    QSignalSpy tested(&link, &ServerLink::Tested);
    link.Test(desk(QStringLiteral("sud"), QStringLiteral("sud")));
    // Bounded: the connection's own timeout is far shorter.
    QVERIFY(tested.wait(60000));
    QCOMPARE(tested.size(), 1);
    QCOMPARE(tested.at(0).at(0).toBool(), true);
    QCOMPARE(tested.at(0).at(1).toString(),
             QStringLiteral("Connessione riuscita: postazione sud sul server localhost."));
}

// Started again, the server runs the schema again over the register it has.
void TestSharedServer::theServerStartsAgainWithItsRegister()
{
    QVERIFY(
        run(QStringLiteral("bash"), {QStringLiteral(SERVER_DIR "/demo-server.sh"),
                                     QStringLiteral("start"), m_server, QString::number(m_port)}));
    QCOMPARE(ServerLink::TestNow(desk(QStringLiteral("nord"), QStringLiteral("nord"))).text,
             QStringLiteral("Connessione riuscita: postazione nord sul server localhost."));
    QByteArray rows;
    QVERIFY(run(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                {"-X", "-tA", "-c", "SELECT count(*) FROM accolix.change"}, &rows));
    QCOMPARE(rows.trimmed(), QByteArray("3"));
}

QTEST_GUILESS_MAIN(TestSharedServer)
#include "tst_sharedserver.moc"
