/*
 * Tries out connection settings away from the caller's thread. Test posts a call to m_worker,
 * which lives on m_thread; there TestNow opens a connection for this one check, looks for the
 * register and words the outcome, which Tested carries back.
 */
#include "network/ServerLink.h"

#include "network/PqConnection.h"

ServerLink::ServerLink(QObject* parent) : QObject(parent), m_worker(new QObject)
{
    PqConnection::ReadableReasons();
    m_thread.setObjectName(QStringLiteral("ServerLink"));
    m_worker->moveToThread(&m_thread);
    // The worker has no parent, so this is what frees it once the thread's event loop has ended.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

ServerLink::~ServerLink()
{
    // A connection under way ends within its timeout.
    m_thread.quit();
    m_thread.wait();
}

void ServerLink::Test(const Settings::Sharing& settings)
{
    // The settings are captured by copy, since the call runs after Test has returned.
    QMetaObject::invokeMethod(m_worker, [this, settings] {
        const Answer answer = TestNow(settings);
        emit Tested(answer.ok, answer.text);
    });
}

ServerLink::Answer ServerLink::TestNow(const Settings::Sharing& settings)
{
    PqConnection::ReadableReasons();
    PqConnection connection;
    std::optional<ServerProblem> problem = connection.Connect(settings);
    QString desk;
    if (!problem)
        problem = connection.CheckRegister(desk);
    if (problem)
        return {false, QStringLiteral("Connessione non riuscita: %1").arg(problem->Reason())};
    return {true, QStringLiteral("Connessione riuscita: postazione %1 sul server %2.")
                      .arg(desk, settings.server)};
}
