/*
 * Carries work between the desk's register and a worker on another thread, by queued calls one way
 * and signals the other. Flags allow one send and one fetch at a time; the worker's answers
 * release them, and so does a loss. Each new connection starts both directions again.
 */
#include "network/DeskLink.h"

#include "core/io/Clock.h"
#include "core/io/Log.h"
#include "network/DeskLinkWorker.h"
#include "network/PqConnection.h"

#include <cmath>

DeskLink::DeskLink(SharedDesk& desk, const Settings::Sharing& settings, QObject* parent)
    : QObject(parent), m_desk(desk), m_worker(new DeskLinkWorker(settings))
{
    qRegisterMetaType<QList<SharedDesk::Dated>>();
    qRegisterMetaType<QList<QDate>>();
    PqConnection::ReadableReasons();
    m_thread.setObjectName(QStringLiteral("DeskLink"));
    m_worker->moveToThread(&m_thread);
    // The worker has no parent, as an object with one cannot change thread; the end of its thread
    // deletes it.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &DeskLinkWorker::connected, this, &DeskLink::Connected);
    connect(m_worker, &DeskLinkWorker::sent, this, &DeskLink::Sent);
    connect(m_worker, &DeskLinkWorker::arrived, this, &DeskLink::Arrived);
    connect(m_worker, &DeskLinkWorker::notified, this, &DeskLink::FetchMore);
    connect(m_worker, &DeskLinkWorker::lost, this, &DeskLink::Lost);
    connect(&desk, &SharedDesk::unsent, this, &DeskLink::SendMore);
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &DeskLink::FetchMore);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &DeskLinkWorker::Start);
}

DeskLink::~DeskLink()
{
    // Called directly, not queued: a worker blocked on the connection would not reach a queued
    // call, and wait() would last as long as the block.
    m_worker->Interrupt();
    m_thread.quit();
    m_thread.wait();
}

void DeskLink::Connected(qint64 serverSequence, qint64 serverMs, qint64 roundTripMs,
                         qint64 serverPosition)
{
    m_connected = true;
    m_sending = false;
    m_fetching = false;
    m_desk.Connected(serverSequence, serverPosition);
    // Takes the server's clock as read halfway through the round trip. With serverMs 100000, a
    // round trip of 400 and a local clock of 250000, this gives -149800: beyond the tolerance of
    // 120000, and told as 2 minutes.
    const qint64 differs = serverMs + roundTripMs / 2 - Clock::nowMs();
    if (std::abs(differs) > ClockTolerance) {
        const qint64 minutes = std::llround(std::abs(differs) / 60000.0);
        const QString text = QStringLiteral("L'orologio di questo computer differisce di %1 "
                                            "minuti da quello del server. Correggere l'ora del "
                                            "computer.")
                                 .arg(minutes);
        qCWarning(lcAccolix).noquote()
            << "The desk's clock differs from the server's by" << differs << "ms";
        emit clockDiffers(text);
    }
    m_poll.start();
    SendMore();
    FetchMore();
}

void DeskLink::SendMore()
{
    if (!m_connected || m_sending)
        return;
    const QList<SharedDesk::Dated> unsent = m_desk.Unsent();
    const QList<QDate> removals = m_desk.Removals();
    if (unsent.isEmpty() && removals.isEmpty())
        return;
    m_sending = true;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, unsent, removals] { worker->Send(unsent, removals); });
}

void DeskLink::Sent(qint64 sequence, const QList<QDate>& removals)
{
    m_desk.Sent(sequence, removals);
    const QList<SharedDesk::Dated> unsent = m_desk.Unsent();
    // The last batch of a send: what was made meanwhile goes next.
    if (unsent.isEmpty() || unsent.first().change.sequence > sequence) {
        m_sending = false;
        SendMore();
    }
}

void DeskLink::FetchMore()
{
    if (!m_connected)
        return;
    if (m_fetching) {
        // The fetch under way may have read the server before the change now announced, so Arrived
        // fetches once more, however many notices came.
        m_fetchAgain = true;
        return;
    }
    m_fetching = true;
    m_fetchAgain = false;
    // The position is read here, on the desk's own thread, and travels by value; the worker's
    // thread never touches m_desk.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, position = m_desk.position()] { worker->Fetch(position); });
}

void DeskLink::Arrived(const QList<SharedDesk::Dated>& changes, qint64 last, bool more)
{
    m_fetching = false;
    m_desk.Received(changes, last);
    if (more || m_fetchAgain)
        FetchMore();
}

void DeskLink::Lost()
{
    m_connected = false;
    // Clearing these keeps a lost answer from blocking the next connection. m_fetchAgain may stay
    // set, as the next FetchMore that starts a fetch clears it.
    m_sending = false;
    m_fetching = false;
    m_poll.stop();
    m_desk.Disconnected();
}
