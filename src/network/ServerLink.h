#pragma once

#include "core/privacy/Settings.h"

#include <QObject>
#include <QThread>

// The desk's link to the shared register's server, on a thread of its own:
// every call returns at once and its answer comes back by a signal, so that
// no window waits for the network.
class ServerLink : public QObject
{
    Q_OBJECT

public:
    explicit ServerLink(QObject* parent = nullptr);
    ~ServerLink() override;

    // Connects with these settings and answers by Tested.
    void Test(const Settings::Sharing& settings);

    struct Answer
    {
        bool ok = false;
        QString text; // "Connessione riuscita: …" or "Connessione non riuscita: …"
    };
    // The same, on the calling thread.
    static Answer TestNow(const Settings::Sharing& settings);

signals:
    void Tested(bool ok, const QString& text);

private:
    QThread m_thread;
    QObject* m_worker;
};
