#pragma once

#include "core/privacy/Settings.h"
#include "core/shared/SharedDesk.h"
#include "network/PqConnection.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

class QSocketNotifier;
class QTimer;

// The connection of DeskLink, on its thread: it connects again after a loss,
// a little later each time, and tells each outcome by a signal.
class DeskLinkWorker : public QObject
{
    Q_OBJECT

public:
    explicit DeskLinkWorker(Settings::Sharing settings);
    ~DeskLinkWorker() override;

    // From any thread: whatever the connection waits on ends now.
    void Interrupt();

    void Start();
    void Send(const QList<SharedDesk::Dated>& changes, const QList<QDate>& removals);
    void Fetch(qint64 position);

    static constexpr int FetchLimit = 1000;
    static constexpr int SendBatch = 500;

signals:
    void connected(qint64 serverSequence, qint64 serverMs, qint64 roundTripMs,
                   qint64 serverPosition);
    void sent(qint64 sequence, const QList<QDate>& removals);
    void arrived(const QList<SharedDesk::Dated>& changes, qint64 last, bool more);
    void notified();
    void lost();

private:
    void Connect();
    void Fail(const ServerProblem& problem);
    void Readable();

    Settings::Sharing m_settings;
    PqConnection m_connection;
    std::atomic<bool> m_stop = false;
    QMutex m_socketLock;
    qintptr m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_retry = nullptr;
    int m_retryMs = 0;
    // The reason the log was last given for a loss.
    QString m_told;
};
