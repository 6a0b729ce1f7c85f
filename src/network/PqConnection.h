#pragma once

#include "core/privacy/Settings.h"
#include "core/shared/Change.h"
#include "network/ServerProblem.h"

#include <QDate>
#include <QString>

#include <optional>

struct pg_conn;

// One connection to the shared register's server, through libpq: TLS that
// checks the server's certificate and its name (verify-full), and the desk's
// own certificate in place of a password. It blocks: it is used on the
// connection's own thread, never on a window's.
class PqConnection
{
public:
    PqConnection();
    ~PqConnection();
    PqConnection(const PqConnection&) = delete;
    PqConnection& operator=(const PqConnection&) = delete;

    std::optional<ServerProblem> Connect(const Settings::Sharing& settings);
    bool IsOpen() const;
    // The desk's name as the server knows it, once the register is found
    // there and the desk admitted to it.
    std::optional<ServerProblem> CheckRegister(QString& desk);
    // Stores one of the desk's changes of a day; one sent again is stored once.
    std::optional<ServerProblem> Send(const QDate& day, const Change& change);
    // A day removed by retention: its changes on the server keep only their
    // place, and any sent later is kept the same way.
    std::optional<ServerProblem> RemoveDay(const QDate& day);

    // Makes libpq speak English whatever the machine's language, so that its
    // reasons can be read (before any other libpq call, on the main thread).
    static void ReadableReasons();

private:
    std::optional<ServerProblem> Refused(void* result) const;

    pg_conn* m_conn = nullptr;
    Settings::Sharing m_settings;
};
