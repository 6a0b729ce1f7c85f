/*
 * Speaks to a PostgreSQL server through the function table that PqLibrary::Get returns. Connect
 * comes first: it drives libpq's handshake step by step and keeps the settings whose names later
 * problems quote. The SQL methods go through Statement, which sends the text and its parameters,
 * waits for the answer under a deadline and has Refused turn the result into a problem or nothing.
 * Rows are read in a callback while the result is still held. Notices that arrive during a
 * statement stay queued in libpq until Notified takes them.
 */
#include "network/PqConnection.h"

#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include "network/PqLibrary.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/select.h>
#endif

#include <array>

namespace {

// Shared by all connections and read afresh by each statement, so a new value counts from the next
// statement on.
std::atomic<int> answerMs = 60 * 1000;

} // namespace

// m_pq is null when libpq could not be loaded. Connect then fails before m_conn is set, and the
// other methods test m_conn before they use m_pq.
PqConnection::PqConnection() : m_pq(PqLibrary::Get()) {}

void PqConnection::SetAnswerMs(int ms)
{
    answerMs = ms;
}

// ServerProblem::FromConnection tells the kinds of failure apart by English phrases, so a
// translated message would end as Unexpected. A PGLOCALEDIR that is already set is left as it is.
void PqConnection::ReadableReasons()
{
    // libpq finds its translations through PGLOCALEDIR; a folder without them
    // leaves its texts in English.
    if (qEnvironmentVariableIsEmpty("PGLOCALEDIR"))
        qputenv("PGLOCALEDIR", QFile::encodeName(ProgramFolder::path() + QStringLiteral("pq")));
}

PqConnection::~PqConnection()
{
    Close();
}

void PqConnection::Close()
{
    // PQfinish also closes the socket, so a descriptor got from Socket earlier must no longer be
    // used after this.
    if (m_conn)
        m_pq->PQfinish(m_conn);
    m_conn = nullptr;
}

qintptr PqConnection::Socket() const
{
    return m_conn ? qintptr(m_pq->PQsocket(m_conn)) : -1;
}

namespace {

// Waits until the socket can be read or written, a tenth of a second at a
// time so that a stop is seen; false once the deadline or the stop comes.
bool WaitFor(qintptr socket, bool forWrite, const QDeadlineTimer& deadline,
             const std::atomic<bool>* stop)
{
    while (!deadline.hasExpired()) {
        if (stop && stop->load())
            return false;
        // The set and the time are built anew on each pass, because select overwrites the set and
        // on some systems the time too.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        timeval slice{0, 100000};
        const int ready = select(int(socket + 1), forWrite ? nullptr : &set,
                                 forWrite ? &set : nullptr, nullptr, &slice);
        // An error from select (-1) also counts as ready: the libpq call that follows meets the
        // fault itself and reports it.
        if (ready != 0)
            return true;
    }
    return false;
}

} // namespace

std::optional<ServerProblem> PqConnection::Connect(const Settings::Sharing& settings,
                                                   const std::atomic<bool>* stop)
{
    using Kind = ServerProblem::Kind;
    Close();
    if (!m_pq)
        return ServerProblem{Kind::Unavailable, {}, QStringLiteral("libpq cannot be loaded")};
    // Kept before the checks below, since Refused and CheckRegister name the database and the desk
    // from here.
    m_settings = settings;
    if (settings.server.isEmpty())
        return ServerProblem{Kind::Incomplete, QStringLiteral("il nome del server"), {}};
    if (settings.database.isEmpty())
        return ServerProblem{Kind::Incomplete, QStringLiteral("il nome del database"), {}};
    if (settings.desk.isEmpty())
        return ServerProblem{Kind::Incomplete, QStringLiteral("il nome della postazione"), {}};
    // Checked ahead of the handshake so that the problem can name the very file. An empty setting
    // counts as missing, and so does a folder.
    for (const QString& file : {settings.certificate, settings.key, settings.authority}) {
        if (file.isEmpty() || !QFileInfo(Settings::SharingFile(file)).isFile())
            return ServerProblem{Kind::FileMissing, file, {}};
    }

    // These arrays need names of their own: values holds bare pointers into them, which must stay
    // valid until PQconnectStartParams has copied the texts.
    const QByteArray host = settings.server.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray database = settings.database.toUtf8();
    const QByteArray user = settings.desk.toUtf8();
    const QByteArray certificate = QFile::encodeName(Settings::SharingFile(settings.certificate));
    const QByteArray key = QFile::encodeName(Settings::SharingFile(settings.key));
    const QByteArray authority = QFile::encodeName(Settings::SharingFile(settings.authority));
    // Keywords and values are matched by index and both end at the null pointer, so an entry added
    // to one needs its partner at the same place in the other.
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
                              "keepalives",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              static_cast<const char*>(nullptr)};
    // With these keepalives an idle connection is probed after 10 seconds, then every 5, and given
    // up after 3 lost probes: about 10 + 3 * 5 = 25 seconds, where the system honours all the
    // settings.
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
                            "1",
                            "10",
                            "5",
                            "3",
                            static_cast<const char*>(nullptr)};
    m_conn = m_pq->PQconnectStartParams(keywords.data(), values.data(), 0);
    // PQconnectPoll leaves the time limit to its caller, so connect_timeout alone would not end
    // the loop below.
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    // libpq wants the first wait to be for writing, as though PQconnectPoll had already asked for
    // it.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (m_conn && m_pq->PQstatus(m_conn) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        // The socket is asked for on each pass because libpq may open another one during the
        // handshake, for instance when it moves on to the host's next address. A stop ends here
        // too and is reported like a timeout.
        if (!WaitFor(m_pq->PQsocket(m_conn), polling == PGRES_POLLING_WRITING, deadline, stop)) {
            Close();
            return ServerProblem{Kind::Unreachable, {}, QStringLiteral("timeout")};
        }
        polling = m_pq->PQconnectPoll(m_conn);
    }
    if (m_conn && m_pq->PQstatus(m_conn) == CONNECTION_OK) {
        // Forgotten on success, so that the same refusal after a working spell is logged again.
        m_lastRefusal.clear();
        return std::nullopt;
    }
    // The text belongs to the connection and is copied here, before PQfinish frees it. A null
    // m_conn means that libpq could not even allocate the connection.
    const QString message =
        m_conn ? QString::fromUtf8(m_pq->PQerrorMessage(m_conn)) : QStringLiteral("out of memory");
    if (m_conn) {
        m_pq->PQfinish(m_conn);
        m_conn = nullptr;
    }
    ServerProblem problem =
        ServerProblem::FromConnection(message, settings.server, settings.database, settings.desk);
    // A link trying again and again logs a refusal once while it stays the same.
    if (problem.detail != m_lastRefusal)
        qCWarning(lcAccolix).noquote() << "Cannot connect to the shared register's server"
                                       << settings.server << "-" << problem.detail;
    m_lastRefusal = problem.detail;
    return problem;
}

bool PqConnection::IsOpen() const
{
    // This is what libpq last learned, without asking the server: a peer that went silent still
    // counts as open until a read or a write fails.
    return m_conn && m_pq->PQstatus(m_conn) == CONNECTION_OK;
}

// A null result means that the statement could not be sent or that no answer came. The text is
// then taken from the connection and the state is empty, which FromStatement reads as Unreachable.
std::optional<ServerProblem> PqConnection::Refused(pg_result* result) const
{
    const ExecStatusType status = result ? m_pq->PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return std::nullopt;
    const char* state = result ? m_pq->PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? m_pq->PQresultErrorMessage(result)
                                                     : m_pq->PQerrorMessage(m_conn));
    ServerProblem problem = ServerProblem::FromStatement(
        QString::fromLatin1(state ? state : ""), message, m_settings.database, m_settings.desk);
    qCWarning(lcAccolix).noquote()
        << "The shared register's server refused a statement -" << problem.detail;
    return problem;
}

std::optional<ServerProblem> PqConnection::Statement(const char* sql,
                                                     const QList<QByteArray>& parameters,
                                                     const std::function<void(pg_result*)>& read)
{
    if (!IsOpen())
        return ServerProblem{ServerProblem::Kind::Unreachable, {}, {}};
    // Borrows the parameters' bytes, which outlive the call. They travel as text with no types
    // given, so the server takes the types from the SQL, as from the casts in SendAll.
    QList<const char*> values;
    for (const QByteArray& parameter : parameters)
        values.append(parameter.constData());
    if (!m_pq->PQsendQueryParams(m_conn, sql, int(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0))
        return Refused(nullptr);
    // A connection kept open by a router that lost the server's answers would
    // hold the desk for ever: past the deadline the link gives it up and makes
    // it anew.
    const QDeadlineTimer deadline(answerMs.load());
    // PQgetResult would block without limit while libpq is busy, so the waiting is done here,
    // under the deadline. No stop flag is passed: Interrupt shuts the socket down instead, which
    // wakes select and ends the loop.
    while (m_pq->PQisBusy(m_conn)) {
        if (!WaitFor(m_pq->PQsocket(m_conn), false, deadline, nullptr))
            return ServerProblem{ServerProblem::Kind::Unreachable,
                                 {},
                                 QStringLiteral("no answer within %1 ms").arg(answerMs.load())};
        if (!m_pq->PQconsumeInput(m_conn))
            break;
    }
    PGresult* result = nullptr;
    // libpq takes no new statement until PQgetResult has returned null, so the loop runs to the
    // end and keeps the last result.
    while (PGresult* next = m_pq->PQgetResult(m_conn)) {
        if (result)
            m_pq->PQclear(result);
        result = next;
    }
    std::optional<ServerProblem> problem = Refused(result);
    // Must run before PQclear, because the pointers that PQgetvalue returns lie inside the result.
    if (!problem && read)
        read(result);
    if (result)
        m_pq->PQclear(result);
    return problem;
}

// Asks for three things in one row: the desk's name, whether the table exists and whether the desk
// belongs to the role. A missing table is reported ahead of a missing membership, and a failed
// statement ahead of both.
std::optional<ServerProblem> PqConnection::CheckRegister(QString& desk)
{
    std::optional<ServerProblem> admitted;
    std::optional<ServerProblem> problem = Statement(
        "SELECT current_user, to_regclass('accolix.change') IS NOT NULL,"
        " pg_has_role('accolix_desk', 'MEMBER')",
        {}, [&](PGresult* result) {
            if (m_pq->PQntuples(result) != 1)
                return;
            desk = QString::fromUtf8(m_pq->PQgetvalue(result, 0, 0));
            // Booleans arrive in text form, as "t" or "f".
            if (*m_pq->PQgetvalue(result, 0, 1) != 't')
                admitted = ServerProblem{ServerProblem::Kind::NotPrepared, m_settings.database, {}};
            else if (*m_pq->PQgetvalue(result, 0, 2) != 't')
                admitted = ServerProblem{ServerProblem::Kind::NotAdmitted, desk, {}};
        });
    return problem ? problem : admitted;
}

std::optional<ServerProblem> PqConnection::Send(const QDate& day, const Change& change)
{
    // A batch of one, so that a repeated change meets the same ON CONFLICT clause as in SendAll.
    return SendAll({{day, change}}, {});
}

std::optional<ServerProblem> PqConnection::RemoveDay(const QDate& day)
{
    return Statement("SELECT accolix.remove_day($1)", {day.toString(Qt::ISODate).toLatin1()});
}

// The sequence counts this desk's rows alone, while the position is taken over those of all desks.
// On an empty table both are 0. The clock is read in seconds and scaled: 1700000000.123 becomes
// 1700000000123. The arguments stay untouched when the statement fails.
std::optional<ServerProblem> PqConnection::Facts(qint64& sequence, qint64& serverMs,
                                                 qint64& position)
{
    return Statement("SELECT (SELECT coalesce(max(sequence), 0) FROM accolix.change"
                     " WHERE desk = current_user),"
                     " (extract(epoch FROM clock_timestamp()) * 1000)::bigint,"
                     " (SELECT coalesce(max(position), 0) FROM accolix.change)",
                     {}, [&](PGresult* result) {
                         if (m_pq->PQntuples(result) != 1)
                             return;
                         sequence = QByteArray(m_pq->PQgetvalue(result, 0, 0)).toLongLong();
                         serverMs = QByteArray(m_pq->PQgetvalue(result, 0, 1)).toLongLong();
                         position = QByteArray(m_pq->PQgetvalue(result, 0, 2)).toLongLong();
                     });
}

std::optional<ServerProblem> PqConnection::Listen()
{
    // The request lasts as long as the session, so each new connection has to make it again, as
    // DeskLinkWorker::Connect does.
    return Statement("LISTEN accolix_change", {});
}

namespace {

// A text array as the server reads it: each element quoted, or NULL.
class ArrayText
{
public:
    void Add(const QByteArray& element) { Append(element, false); }
    void AddNull() { Append({}, true); }
    QByteArray Text() const { return '{' + m_text + '}'; }

private:
    // Quoting each element keeps commas, braces, empty texts and the word NULL as plain data.
    // Adding a"b and then a null gives {"a\"b",NULL}.
    void Append(const QByteArray& element, bool null)
    {
        // Even an empty element leaves two quotes behind, so m_text is empty only before the first
        // one.
        if (!m_text.isEmpty())
            m_text += ',';
        if (null) {
            m_text += "NULL";
            return;
        }
        m_text += '"';
        for (const char c : element) {
            if (c == '"' || c == '\\')
                m_text += '\\';
            m_text += c;
        }
        m_text += '"';
    }

    QByteArray m_text;
};

} // namespace

// One statement for the whole batch: its only answer is that of its commit,
// so that an answer lost on the way leaves the batch either stored whole or
// not at all, and sending it again stores nothing twice.
std::optional<ServerProblem> PqConnection::SendAll(const QList<SharedDesk::Dated>& changes,
                                                   const QList<QDate>& removals)
{
    if (!changes.isEmpty()) {
        // Column i becomes parameter $i+1 and must match the column list of the INSERT. Each
        // change adds one element to each of the ten: unnest fills shorter arrays with nulls at
        // the end, so one skipped element would shift the later values onto the wrong rows.
        std::array<ArrayText, 10> columns;
        for (const SharedDesk::Dated& dated : changes) {
            const Change& c = dated.change;
            columns[0].Add(c.desk.toUtf8());
            columns[1].Add(QByteArray::number(c.sequence));
            columns[2].Add(dated.day.toString(Qt::ISODate).toLatin1());
            columns[3].Add(c.visitDesk.toUtf8());
            columns[4].Add(QByteArray::number(c.visitSequence));
            columns[5].Add(ChangeOrder::KindName(c.kind).toLatin1());
            // Only an edit names a field. The null for other kinds keeps the columns equally long,
            // and Fetch reads it back as an empty name.
            if (c.kind == Change::Kind::Edit)
                columns[6].Add(ChangeOrder::FieldName(c.field).toLatin1());
            else
                columns[6].AddNull();
            columns[7].Add(c.value.toUtf8());
            columns[8].Add(QByteArray::number(c.clock.wallMs));
            columns[9].Add(QByteArray::number(c.clock.counter));
        }
        QList<QByteArray> texts;
        for (const ArrayText& column : columns)
            texts.append(column.Text());
        if (std::optional<ServerProblem> problem = Statement(
                "INSERT INTO accolix.change (desk, sequence, day, visit_desk, visit_sequence, "
                "kind, field, value, wall_ms, counter) SELECT * FROM unnest($1::text[], "
                "$2::bigint[], $3::date[], $4::text[], $5::bigint[], $6::text[], $7::text[], "
                "$8::text[], $9::bigint[], $10::integer[]) ON CONFLICT (desk, sequence) DO NOTHING",
                texts))
            return problem;
    }
    for (const QDate& day : removals)
        if (std::optional<ServerProblem> problem = RemoveDay(day))
            return problem;
    return std::nullopt;
}

std::optional<ServerProblem> PqConnection::Fetch(qint64 position, int limit,
                                                 QList<SharedDesk::Dated>& changes, qint64& last,
                                                 int* rows)
{
    // Set first, so that an empty answer or a failure leaves the caller at the place it started
    // from.
    last = position;
    return Statement(
        "SELECT position, desk, sequence, day, visit_desk, visit_sequence, kind, "
        "coalesce(field, ''), value, wall_ms, counter FROM accolix.change "
        "WHERE position > $1 ORDER BY position LIMIT $2",
        {QByteArray::number(position), QByteArray::number(limit)}, [&](PGresult* result) {
            const int count = m_pq->PQntuples(result);
            if (rows)
                *rows = count;
            for (int row = 0; row < count; ++row) {
                const auto text = [&](int column) {
                    return QString::fromUtf8(m_pq->PQgetvalue(result, row, column));
                };
                const auto number = [&](int column) {
                    return QByteArray(m_pq->PQgetvalue(result, row, column)).toLongLong();
                };
                // Moved on before the kind is looked at, so a skipped row is not fetched again.
                // From position 40, rows 41, 43 and 44 with no known kind in 44 give two changes
                // and last = 44.
                last = number(0);
                const std::optional<Change::Kind> kind = ChangeOrder::KindFromName(text(6));
                // A change of a removed day keeps only its place.
                if (!kind)
                    continue;
                Change change;
                change.desk = text(1);
                change.sequence = number(2);
                change.visitDesk = text(4);
                change.visitSequence = number(5);
                change.kind = *kind;
                change.field = ChangeOrder::FieldFromName(text(7)).value_or(Change::Field::Visitor);
                change.value = text(8);
                change.clock = {number(9), quint32(number(10))};
                changes.append({QDate::fromString(text(3), Qt::ISODate), change});
            }
        });
}

// Three outcomes: nothing when the connection is lost, false when the input held no notice, true
// for one or more. PQconsumeInput does not wait for data, and notices queued during earlier
// statements are found here too.
std::optional<bool> PqConnection::Notified()
{
    if (!m_conn || !m_pq->PQconsumeInput(m_conn))
        return std::nullopt;
    bool any = false;
    // The queue is emptied in one go, so ten notices make a single true. Each notice is the
    // caller's to free.
    while (PGnotify* notice = m_pq->PQnotifies(m_conn)) {
        any = true;
        m_pq->PQfreemem(notice);
    }
    return any;
}
