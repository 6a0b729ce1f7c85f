#pragma once

#include "core/privacy/Settings.h"
#include "core/shared/SharedDesk.h"

#include <QObject>
#include <QThread>
#include <QTimer>

class DeskLinkWorker;

// Keeps a desk's shared register in step with the server while the program
// runs: sends what the desk made, in order, and takes in what the other desks
// made, woken by the server's notices, with a slow poll besides. The
// connection lives on a thread of its own; nothing here waits for it.
class DeskLink : public QObject
{
    Q_OBJECT

public:
    DeskLink(SharedDesk& desk, const Settings::Sharing& settings, QObject* parent = nullptr);
    ~DeskLink() override;

    // How far the clocks may differ before the operator is told.
    static constexpr qint64 ClockTolerance = 2 * 60 * 1000;
    // The poll for changes when no notice comes.
    static constexpr int PollMs = 30 * 1000;

signals:
    // "L'orologio di questo computer differisce di N minuti …": once for
    // each connection, and logged.
    void clockDiffers(const QString& text);

private:
    void Connected(qint64 serverSequence, qint64 serverMs, qint64 roundTripMs,
                   qint64 serverPosition);
    void SendMore();
    void FetchMore();
    void Sent(qint64 sequence, const QList<QDate>& removals);
    void Arrived(const QList<SharedDesk::Dated>& changes, qint64 last, bool more);
    void Lost();

    SharedDesk& m_desk;
    QThread m_thread;
    DeskLinkWorker* m_worker;
    QTimer m_poll;
    bool m_connected = false;
    bool m_sending = false;
    bool m_fetching = false;
    bool m_fetchAgain = false;
};
