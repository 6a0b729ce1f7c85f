/*
 * Keeps one server connection alive and turns what comes over it into signals. Connect opens it,
 * reads the server's facts, asks for notices and only then hands the socket to a notifier; Fail
 * undoes this and starts the timer that leads back to Connect. Send and Fetch do nothing while the
 * connection is closed, and a problem in either goes through Fail. Interrupt may come from another
 * thread, so it touches just the atomic m_stop and, under m_socketLock, m_socket.
 */
#include "network/DeskLinkWorker.h"

#include "core/io/Log.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

constexpr int FirstRetryMs = 1000;
constexpr int LastRetryMs = 30000;

} // namespace

DeskLinkWorker::DeskLinkWorker(Settings::Sharing settings) : m_settings(std::move(settings)) {}

DeskLinkWorker::~DeskLinkWorker() = default;

void DeskLinkWorker::Interrupt()
{
    // Set before the shutdown: the statement that the shutdown breaks ends in Fail, which must
    // find the flag up to start no new try.
    m_stop = true;
    QMutexLocker lock(&m_socketLock);
    // A statement waiting on a silent server returns at once.
    if (m_socket >= 0) {
#ifdef Q_OS_WIN
        shutdown(SOCKET(m_socket), SD_BOTH);
#else
        shutdown(int(m_socket), SHUT_RDWR);
#endif
    }
}

void DeskLinkWorker::Start()
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &DeskLinkWorker::Connect);
    Connect();
}

void DeskLinkWorker::Connect()
{
    if (m_stop)
        return;
    std::optional<ServerProblem> problem = m_connection.Connect(m_settings, &m_stop);
    qint64 sequence = 0;
    qint64 serverMs = 0;
    qint64 position = 0;
    QElapsedTimer roundTrip;
    // Started after the handshake and read before Listen, so the time covers the one exchange that
    // brought serverMs.
    roundTrip.start();
    if (!problem)
        problem = m_connection.Facts(sequence, serverMs, position);
    const qint64 roundTripMs = roundTrip.elapsed();
    if (!problem)
        problem = m_connection.Listen();
    if (problem) {
        Fail(*problem);
        return;
    }
    {
        QMutexLocker lock(&m_socketLock);
        m_socket = m_connection.Socket();
    }
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeskLinkWorker::Readable);
    m_retryMs = 0;
    m_told.clear();
    qCInfo(lcAccolix).noquote() << "Connected to the shared register's server" << m_settings.server;
    emit connected(sequence, serverMs, roundTripMs, position);
}

void DeskLinkWorker::Fail(const ServerProblem& problem)
{
    delete m_notifier;
    m_notifier = nullptr;
    {
        // Interrupt takes the same lock, so it cannot shut down a descriptor number that was just
        // closed and perhaps given out again.
        QMutexLocker lock(&m_socketLock);
        m_socket = -1;
        m_connection.Close();
    }
    if (m_stop)
        return;
    // Told once while it stays the same, not at every try.
    const QString reason = problem.Reason() + QLatin1Char(' ') + problem.detail;
    if (reason != m_told)
        qCWarning(lcAccolix).noquote() << "The shared register's server is out of reach:" << reason;
    m_told = reason;
    emit lost();
    // Waits 1000, 2000, 4000, 8000 and 16000 ms, then 30000 each time, as 32000 is over the cap.
    // Connect puts it back to 0 once it succeeds.
    m_retryMs = m_retryMs ? qMin(m_retryMs * 2, LastRetryMs) : FirstRetryMs;
    m_retry->start(m_retryMs);
}

void DeskLinkWorker::Readable()
{
    const std::optional<bool> stored = m_connection.Notified();
    if (!stored)
        Fail({ServerProblem::Kind::Unreachable, {}, QStringLiteral("connection lost")});
    else if (*stored)
        emit notified();
}

void DeskLinkWorker::Send(const QList<SharedDesk::Dated>& changes, const QList<QDate>& removals)
{
    if (m_stop || !m_connection.IsOpen())
        return;
    // With 1200 changes the batches hold 500, 500 and 200, and the removals go with the third.
    // With removals alone the loop still runs once, on an empty batch, and sent carries sequence
    // 0.
    for (qsizetype at = 0; at < changes.size() || (at == 0 && !removals.isEmpty());
         at += SendBatch) {
        const QList<SharedDesk::Dated> batch = changes.mid(at, SendBatch);
        const bool last = at + SendBatch >= changes.size();
        const QList<QDate> removed = last ? removals : QList<QDate>();
        if (std::optional<ServerProblem> problem = m_connection.SendAll(batch, removed)) {
            Fail(*problem);
            return;
        }
        emit sent(batch.isEmpty() ? 0 : batch.last().change.sequence, removed);
    }
}

void DeskLinkWorker::Fetch(qint64 position)
{
    if (m_stop || !m_connection.IsOpen())
        return;
    QList<SharedDesk::Dated> changes;
    qint64 last = position;
    int rows = 0;
    if (std::optional<ServerProblem> problem =
            m_connection.Fetch(position, FetchLimit, changes, last, &rows)) {
        Fail(*problem);
        return;
    }
    // Rows are counted, not changes: Fetch skips some rows, so 1000 rows may give 990 changes and
    // there may still be more to read.
    emit arrived(changes, last, rows == FetchLimit);
    // A notice read with the answer wakes no socket: it may be of a change
    // stored after the answer was made.
    if (m_connection.Notified().value_or(false))
        emit notified();
}
