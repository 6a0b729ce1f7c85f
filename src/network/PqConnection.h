#pragma once

#include "core/privacy/Settings.h"
#include "core/shared/Change.h"
#include "core/shared/SharedDesk.h"
#include "network/ServerProblem.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

struct pg_conn;
struct pg_result;
namespace PqLibrary {
struct Api;
}

// One connection to the shared register's server, through libpq: TLS that
// checks the server's certificate and its name (verify-full), and the desk's
// own certificate in place of a password. It blocks: it is used on the
// connection's own thread, never on a window's.
class PqConnection
{
public:
    // How long a statement waits for the server's answer, a minute unless a
    // test shortens it; the connection is to be closed after one that had
    // none.
    static void SetAnswerMs(int ms);

    PqConnection();
    ~PqConnection();
    PqConnection(const PqConnection&) = delete;
    PqConnection& operator=(const PqConnection&) = delete;

    // Gives up within the connection's timeout, or as soon as stop is set.
    std::optional<ServerProblem> Connect(const Settings::Sharing& settings,
                                         const std::atomic<bool>* stop = nullptr);
    bool IsOpen() const;
    void Close();
    // The connection's socket, for waiting on the server's notices; -1 when
    // closed.
    qintptr Socket() const;
    // The desk's name as the server knows it, once the register is found
    // there and the desk admitted to it.
    std::optional<ServerProblem> CheckRegister(QString& desk);
    // Stores one of the desk's changes of a day; one sent again is stored once.
    std::optional<ServerProblem> Send(const QDate& day, const Change& change);
    // A day removed by retention: its changes on the server keep only their
    // place, and any sent later is kept the same way.
    std::optional<ServerProblem> RemoveDay(const QDate& day);

    // The last sequence number of this desk's that the server holds, the
    // server's clock in milliseconds, and the last place it gave a change.
    std::optional<ServerProblem> Facts(qint64& sequence, qint64& serverMs, qint64& position);
    // Asks to be told of every change stored from now on.
    std::optional<ServerProblem> Listen();
    // Stores the changes and tells the days removed, in one transaction.
    std::optional<ServerProblem> SendAll(const QList<SharedDesk::Dated>& changes,
                                         const QList<QDate>& removals);
    // Every desk's changes after the server's place position, in its order,
    // at most limit of them; last is the place of the last one read.
    std::optional<ServerProblem> Fetch(qint64 position, int limit,
                                       QList<SharedDesk::Dated>& changes, qint64& last,
                                       int* rows = nullptr);
    // Reads what the server sent meanwhile: whether a change was stored;
    // nothing when the connection is lost.
    std::optional<bool> Notified();

    // Makes libpq speak English whatever the machine's language, so that its
    // reasons can be read (before any other libpq call, on the main thread).
    static void ReadableReasons();

private:
    std::optional<ServerProblem> Refused(pg_result* result) const;
    // Runs one statement; read, when given, reads its rows once it was not
    // refused.
    std::optional<ServerProblem> Statement(const char* sql, const QList<QByteArray>& parameters,
                                           const std::function<void(pg_result*)>& read = {});

    const PqLibrary::Api* m_pq;
    pg_conn* m_conn = nullptr;
    QString m_lastRefusal;
    Settings::Sharing m_settings;
};
