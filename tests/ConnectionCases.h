#pragma once

#include "core/privacy/Settings.h"
#include "network/ServerLink.h"

#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(Settings::Sharing)

// The rows of a test of the connection that any system's program answers
// alike: desk(name) gives the settings of a desk whose files add-desk.sh
// wrote (intruso's signed by the authority otherAuthority names), and
// closedPort is a port nothing listens on. Columns: settings, ok, text.
inline void AddConnectionCases(const std::function<Settings::Sharing(const QString&)>& desk,
                               const QString& otherAuthority, int closedPort)
{
    QTest::addColumn<Settings::Sharing>("settings");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    const Settings::Sharing nord = desk(QStringLiteral("nord"));
    QTest::newRow("a desk of the register")
        << nord << true
        << QStringLiteral("Connessione riuscita: postazione nord sul server localhost.");
    Settings::Sharing byAddress = nord;
    byAddress.server = QStringLiteral("127.0.0.1");
    QTest::newRow("the server by its address")
        << byAddress << true
        << QStringLiteral("Connessione riuscita: postazione nord sul server 127.0.0.1.");

    // The reasons come from libpq's and OpenSSL's English texts, as each
    // system's libraries write them, and from the server's.
    Settings::Sharing anotherAuthority = nord;
    anotherAuthority.authority = otherAuthority;
    QTest::newRow("the server's certificate is not of the authority given")
        << anotherAuthority << false
        << QStringLiteral("Connessione non riuscita: il certificato del server non è firmato "
                          "dall'autorità di certificazione indicata.");
    Settings::Sharing intruder = desk(QStringLiteral("intruso"));
    intruder.authority = nord.authority;
    QTest::newRow("the desk's certificate is of another authority")
        << intruder << false
        << QStringLiteral(
               "Connessione non riuscita: il server ha rifiutato il certificato della postazione.");
    Settings::Sharing database = nord;
    database.database = QStringLiteral("registro");
    QTest::newRow("a database the server does not have")
        << database << false
        << QStringLiteral("Connessione non riuscita: il database registro non esiste sul server.");
    Settings::Sharing away = nord;
    away.port = closedPort;
    QTest::newRow("no server on that port")
        << away << false << QStringLiteral("Connessione non riuscita: server non raggiungibile.");
}

// One row of those: the answer the settings window shows, on this thread.
inline void CheckConnectionCase()
{
    QFETCH(Settings::Sharing, settings);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    const ServerLink::Answer answer = ServerLink::TestNow(settings);
    QCOMPARE(answer.text, text);
    QCOMPARE(answer.ok, ok);
}
