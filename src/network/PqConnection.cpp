#include "network/PqConnection.h"

#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"

#include <QFileInfo>

#ifndef ACCOLIX_NO_PQ
#include <libpq-fe.h>
#endif

#include <array>

PqConnection::PqConnection() = default;

void PqConnection::ReadableReasons()
{
    // libpq finds its translations through PGLOCALEDIR; a folder without them
    // leaves its texts in English.
    if (qEnvironmentVariableIsEmpty("PGLOCALEDIR"))
        qputenv("PGLOCALEDIR", QFile::encodeName(ProgramFolder::path() + QStringLiteral("pq")));
}

#ifdef ACCOLIX_NO_PQ

PqConnection::~PqConnection() = default;

std::optional<ServerProblem> PqConnection::Connect(const Settings::Sharing&)
{
    return ServerProblem{
        ServerProblem::Kind::Unavailable, {}, QStringLiteral("built without libpq")};
}

bool PqConnection::IsOpen() const
{
    return false;
}

std::optional<ServerProblem> PqConnection::CheckRegister(QString&)
{
    return Connect({});
}

std::optional<ServerProblem> PqConnection::Send(const QDate&, const Change&)
{
    return Connect({});
}

std::optional<ServerProblem> PqConnection::RemoveDay(const QDate&)
{
    return Connect({});
}

std::optional<ServerProblem> PqConnection::Refused(void*) const
{
    return std::nullopt;
}

#else

PqConnection::~PqConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

std::optional<ServerProblem> PqConnection::Connect(const Settings::Sharing& settings)
{
    using Kind = ServerProblem::Kind;
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_settings = settings;
    if (settings.server.isEmpty())
        return ServerProblem{Kind::Incomplete, QStringLiteral("il nome del server"), {}};
    if (settings.database.isEmpty())
        return ServerProblem{Kind::Incomplete, QStringLiteral("il nome del database"), {}};
    if (settings.desk.isEmpty())
        return ServerProblem{Kind::Incomplete, QStringLiteral("il nome della postazione"), {}};
    for (const QString& file : {settings.certificate, settings.key, settings.authority}) {
        if (file.isEmpty() || !QFileInfo(Settings::SharingFile(file)).isFile())
            return ServerProblem{Kind::FileMissing, file, {}};
    }

    const QByteArray host = settings.server.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray database = settings.database.toUtf8();
    const QByteArray user = settings.desk.toUtf8();
    const QByteArray certificate = QFile::encodeName(Settings::SharingFile(settings.certificate));
    const QByteArray key = QFile::encodeName(Settings::SharingFile(settings.key));
    const QByteArray authority = QFile::encodeName(Settings::SharingFile(settings.authority));
    const std::array keywords{"host",
                              "port",
                              "dbname",
                              "user",
                              "sslmode",
                              "sslcert",
                              "sslkey",
                              "sslrootcert",
                              "gssencmode",
                              "connect_timeout",
                              "application_name",
                              static_cast<const char*>(nullptr)};
    const std::array values{host.constData(),
                            port.constData(),
                            database.constData(),
                            user.constData(),
                            "verify-full",
                            certificate.constData(),
                            key.constData(),
                            authority.constData(),
                            "disable",
                            "10",
                            "Accolix",
                            static_cast<const char*>(nullptr)};
    m_conn = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return std::nullopt;
    const QString message =
        m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)) : QStringLiteral("out of memory");
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    ServerProblem problem =
        ServerProblem::FromConnection(message, settings.server, settings.database, settings.desk);
    qCWarning(lcAccolix).noquote() << "Cannot connect to the shared register's server"
                                   << settings.server << "-" << problem.detail;
    return problem;
}

bool PqConnection::IsOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

std::optional<ServerProblem> PqConnection::Refused(void* resultPointer) const
{
    PGresult* result = static_cast<PGresult*>(resultPointer);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return std::nullopt;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn));
    ServerProblem problem = ServerProblem::FromStatement(
        QString::fromLatin1(state ? state : ""), message, m_settings.database, m_settings.desk);
    qCWarning(lcAccolix).noquote()
        << "The shared register's server refused a statement -" << problem.detail;
    return problem;
}

std::optional<ServerProblem> PqConnection::CheckRegister(QString& desk)
{
    if (!IsOpen())
        return ServerProblem{ServerProblem::Kind::Unreachable, {}, {}};
    PGresult* result = PQexec(m_conn, "SELECT current_user,"
                                      " to_regclass('accolix.change') IS NOT NULL,"
                                      " pg_has_role('accolix_desk', 'MEMBER')");
    std::optional<ServerProblem> problem = Refused(result);
    if (!problem && PQntuples(result) == 1) {
        desk = QString::fromUtf8(PQgetvalue(result, 0, 0));
        if (*PQgetvalue(result, 0, 1) != 't')
            problem = ServerProblem{ServerProblem::Kind::NotPrepared, m_settings.database, {}};
        else if (*PQgetvalue(result, 0, 2) != 't')
            problem = ServerProblem{ServerProblem::Kind::NotAdmitted, desk, {}};
    }
    PQclear(result);
    return problem;
}

std::optional<ServerProblem> PqConnection::Send(const QDate& day, const Change& change)
{
    if (!IsOpen())
        return ServerProblem{ServerProblem::Kind::Unreachable, {}, {}};
    const QByteArray params[] = {
        change.desk.toUtf8(),
        QByteArray::number(change.sequence),
        day.toString(Qt::ISODate).toLatin1(),
        change.visitDesk.toUtf8(),
        QByteArray::number(change.visitSequence),
        ChangeOrder::KindName(change.kind).toLatin1(),
        ChangeOrder::FieldName(change.field).toLatin1(),
        change.value.toUtf8(),
        QByteArray::number(change.clock.wallMs),
        QByteArray::number(change.clock.counter),
    };
    std::array<const char*, std::size(params)> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = params[i].constData();
    if (change.kind != Change::Kind::Edit)
        values[6] = nullptr;
    PGresult* result = PQexecParams(
        m_conn,
        "INSERT INTO accolix.change (desk, sequence, day, visit_desk, visit_sequence, kind, "
        "field, value, wall_ms, counter) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) "
        "ON CONFLICT (desk, sequence) DO NOTHING",
        int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    std::optional<ServerProblem> problem = Refused(result);
    PQclear(result);
    return problem;
}

std::optional<ServerProblem> PqConnection::RemoveDay(const QDate& day)
{
    if (!IsOpen())
        return ServerProblem{ServerProblem::Kind::Unreachable, {}, {}};
    const QByteArray date = day.toString(Qt::ISODate).toLatin1();
    const char* values[] = {date.constData()};
    PGresult* result = PQexecParams(m_conn, "SELECT accolix.remove_day($1)", 1, nullptr, values,
                                    nullptr, nullptr, 0);
    std::optional<ServerProblem> problem = Refused(result);
    PQclear(result);
    return problem;
}

#endif
