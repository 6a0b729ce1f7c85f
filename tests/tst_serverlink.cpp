#include "core/privacy/Settings.h"
#include "network/ServerLink.h"

#include "ConnectionCases.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

// The desk's connection, as the Windows program makes it, to a PostgreSQL 15
// server that scripts/test-windows.sh starts on Linux with the demonstration
// script and names in the environment: the server's port, a port nothing
// listens on, and a folder holding the desks' files (nord/ and intruso/ as
// server/add-desk.sh writes them, intruso's signed by another authority
// whose certificate is altra/ca.crt).
class TestServerLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void testConnection_data();
    void testConnection();
    void theAnswerComesBySignal();

private:
    Settings::Sharing desk(const QString& name) const;

    int m_port = 0;
    int m_closedPort = 0;
    QDir m_desks;
};

Settings::Sharing TestServerLink::desk(const QString& name) const
{
    Settings::Sharing sharing;
    sharing.active = true;
    sharing.server = QStringLiteral("localhost");
    sharing.port = m_port;
    sharing.desk = name;
    sharing.certificate = m_desks.filePath(name + QStringLiteral("/Postazione.crt"));
    sharing.key = m_desks.filePath(name + QStringLiteral("/Postazione.key"));
    sharing.authority = m_desks.filePath(name + QStringLiteral("/Autorita.crt"));
    return sharing;
}

void TestServerLink::initTestCase()
{
    const QString desks = qEnvironmentVariable("ACCOLIX_TEST_DESKS");
    if (desks.isEmpty())
        QSKIP("No server named: scripts/test-windows.sh starts one and sets ACCOLIX_TEST_PORT, "
              "ACCOLIX_TEST_CLOSED_PORT and ACCOLIX_TEST_DESKS");
    m_port = qEnvironmentVariableIntValue("ACCOLIX_TEST_PORT");
    m_closedPort = qEnvironmentVariableIntValue("ACCOLIX_TEST_CLOSED_PORT");
    QVERIFY(m_port > 0);
    QVERIFY(m_closedPort > 0);
    m_desks = QDir(desks);
    QVERIFY2(m_desks.isAbsolute(), qPrintable(desks));
    for (const QString& file :
         {QStringLiteral("nord/Postazione.crt"), QStringLiteral("intruso/Postazione.key"),
          QStringLiteral("altra/ca.crt")})
        QVERIFY2(m_desks.exists(file), qPrintable(m_desks.filePath(file)));
}

void TestServerLink::testConnection_data()
{
    AddConnectionCases([this](const QString& name) { return desk(name); },
                       m_desks.filePath(QStringLiteral("altra/ca.crt")), m_closedPort);
}

void TestServerLink::testConnection()
{
    CheckConnectionCase();
}

// The link's own thread, as the settings window uses it.
void TestServerLink::theAnswerComesBySignal()
{
    ServerLink link;
    QSignalSpy tested(&link, &ServerLink::Tested);
    link.Test(desk(QStringLiteral("nord")));
    // Bounded: the connection's own timeout is far shorter.
    QVERIFY(tested.wait(60000));
    QCOMPARE(tested.size(), 1);
    QCOMPARE(tested.at(0).at(0).toBool(), true);
    QCOMPARE(tested.at(0).at(1).toString(),
             QStringLiteral("Connessione riuscita: postazione nord sul server localhost."));
}

QTEST_GUILESS_MAIN(TestServerLink)
#include "tst_serverlink.moc"
