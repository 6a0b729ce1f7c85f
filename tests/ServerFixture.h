#pragma once

#include "core/privacy/Settings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A real PostgreSQL 15 server for the shared register, started in a folder
// of its own by the demonstration script, with the desks it knows.
class ServerFixture
{
public:
    // Empty when the server can be started; otherwise why the test is skipped.
    static QString Unavailable();
    // A port of the loopback that nothing listens on, as the system gives it.
    static int FreePort();

    bool Start();
    bool Stop();
    // Stopped as by a power cut, then started again on the same port.
    bool StopImmediately();
    bool StartAgain();
    // Its role on the server and its certificates in folder(name).
    bool AddDesk(const QString& name, const QString& authority = {});
    // psql's unaligned output of a statement run as the administrator.
    QByteArray Query(const QString& sql);

    bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

    QString folder(const QString& name) const { return m_dir.filePath(name); }
    QString authority() const { return m_server + QStringLiteral("/ca"); }
    int port() const { return m_port; }
    // The settings of a desk whose certificates are in folder(certificates).
    Settings::Sharing Desk(const QString& name, const QString& certificates = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_server;
    int m_port = 0;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};
