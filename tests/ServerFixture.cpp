/*
 * Starts, stops and queries a PostgreSQL server through shell scripts and the server's own tools,
 * all launched by Run. Start picks a port, has the script start the server there, and copies the
 * variables the script prints into m_environment. Run gives that environment to the programs it
 * launches, which is how Query's psql finds the server without connection arguments. The server
 * and the desks' certificates share one temporary folder: AddDesk has a desk's files written
 * there, and Desk builds the settings that point to them.
 */
#include "ServerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString Bin = QStringLiteral("/usr/lib/postgresql/15/bin/");

QString script(const char* name)
{
    return QStringLiteral(SERVER_DIR "/") + QLatin1String(name);
}

} // namespace

QString ServerFixture::Unavailable()
{
    if (!QFileInfo::exists(Bin + QStringLiteral("pg_ctl")))
        return QStringLiteral(
            "PostgreSQL 15 is not installed (scripts/install-deps.sh installs postgresql-15)");
    // StopImmediately needs root as well, since it switches to the postgres user with runuser.
    if (geteuid() != 0)
        return QStringLiteral("server/demo-server.sh runs as root, and this test is not root");
    return {};
}

int ServerFixture::FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, which asks the system to choose one; getsockname then tells which.
    // The socket is closed again, so the number is free but not reserved. A result of 0 means that
    // no port was found.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (s >= 0)
        close(s);
    return port;
}

bool ServerFixture::Run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    // A server's first start makes its cluster: bounded, not timed.
    if (!process.waitForFinished(180000)) {
        // A program that could not be started at all ends up here too, since waitForFinished is
        // false for it.
        process.kill();
        process.waitForFinished();
        qWarning() << program << arguments << "did not end";
        return false;
    }
    // Filled before the exit code is checked, so output may hold the text of a failed program;
    // callers go by the result.
    if (output)
        *output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << "failed:" << errors;
        return false;
    }
    return true;
}

bool ServerFixture::Start()
{
    if (!m_dir.isValid())
        return false;
    // The server runs as postgres, and reaches its folder.
    if (!QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther))
        return false;
    // Set before the first attempt, so that Stop also runs the script after a Start that failed
    // halfway.
    m_server = m_dir.filePath(QStringLiteral("server"));
    QByteArray exports;
    bool started = false;
    // A free port may be taken between the asking and the start: a few tries.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        m_port = FreePort();
        // A new attempt takes a new port but the same folder, and exports is overwritten, so the
        // last attempt's lines are the ones read below.
        started = m_port > 0 && Run(QStringLiteral("bash"),
                                    {script("demo-server.sh"), QStringLiteral("start"), m_server,
                                     QString::number(m_port)},
                                    &exports);
    }
    if (!started)
        return false;
    for (const QByteArray& line : exports.split('\n')) {
        if (!line.startsWith("export "))
            continue;
        // "export PGPORT=40001" loses its first 7 characters, and the "=" at index 6 parts PGPORT
        // from 40001. Later "=" signs stay in the value.
        const QByteArray assignment = line.mid(7);
        const qsizetype equals = assignment.indexOf('=');
        if (equals <= 0)
            return false;
        m_environment.insert(QString::fromUtf8(assignment.left(equals)),
                             QString::fromUtf8(assignment.mid(equals + 1)));
    }
    // The script must have used the port asked for, and clients must be told to check the server's
    // certificate and host name.
    return m_environment.value(QStringLiteral("PGPORT")) == QString::number(m_port) &&
           m_environment.value(QStringLiteral("PGSSLMODE")) == QStringLiteral("verify-full");
}

bool ServerFixture::Stop()
{
    // With no server folder set there is nothing to stop, which counts as success.
    return m_server.isEmpty() || Run(QStringLiteral("bash"),
                                     {script("demo-server.sh"), QStringLiteral("stop"), m_server});
}

bool ServerFixture::StopImmediately()
{
    // pg_ctl refuses to run as root. The immediate mode skips the shutdown checkpoint, so the next
    // start has to recover from the log; -w returns once the server is down.
    return Run(QStringLiteral("runuser"),
               {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                Bin + QStringLiteral("pg_ctl"), QStringLiteral("-D"),
                m_server + QStringLiteral("/data"), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

bool ServerFixture::StartAgain()
{
    // With the same folder and port, the variables taken by Start still hold and need no second
    // reading.
    return Run(QStringLiteral("bash"), {script("demo-server.sh"), QStringLiteral("start"), m_server,
                                        QString::number(m_port)});
}

bool ServerFixture::AddDesk(const QString& name, const QString& authority)
{
    return Run(QStringLiteral("bash"), {script("add-desk.sh"), QStringLiteral("--ca"),
                                        authority.isEmpty() ? this->authority() : authority,
                                        QStringLiteral("--out"), folder(name), name});
}

QByteArray ServerFixture::Query(const QString& sql)
{
    QByteArray rows;
    // -X ignores a psqlrc on the machine, and -tA drops headings and padding. "(failed)" tells an
    // error from a statement without rows, which gives an empty result.
    if (!Run(Bin + QStringLiteral("psql"),
             {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-tA"),
              QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql},
             &rows))
        return QByteArrayLiteral("(failed)");
    return rows.trimmed();
}

Settings::Sharing ServerFixture::Desk(const QString& name, const QString& certificates) const
{
    // Naming another desk's folder gives a mismatch on purpose: Desk("A", "B") presents itself as
    // A with the files of B.
    const QString from = folder(certificates.isEmpty() ? name : certificates);
    Settings::Sharing sharing;
    sharing.active = true;
    sharing.server = QStringLiteral("localhost");
    sharing.port = m_port;
    sharing.desk = name;
    sharing.certificate = from + QStringLiteral("/Postazione.crt");
    sharing.key = from + QStringLiteral("/Postazione.key");
    sharing.authority = from + QStringLiteral("/Autorita.crt");
    return sharing;
}
