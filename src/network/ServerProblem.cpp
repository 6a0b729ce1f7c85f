/*
 * Sorts failures into kinds and words each kind as an Italian reason. FromConnection has just the
 * message to go by and looks for known phrases, the first match deciding; FromStatement goes
 * mainly by the SQLSTATE code. Both keep the raw text in detail, which the log shows, while Reason
 * uses the kind and the subject alone. The subject must therefore be what that kind's sentence has
 * a gap for, such as a server, a database or a desk.
 */
#include "network/ServerProblem.h"

#include <initializer_list>

namespace {

// One phrase found is enough, in upper or lower case. Where two must both be there, has is called
// twice.
bool has(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// The sentences start in lower case because ServerLink puts them after a colon. Incomplete with
// the subject "il nome del server" gives "manca il nome del server."
QString ServerProblem::Reason() const
{
    switch (kind) {
    case Kind::Incomplete:
        return QStringLiteral("manca %1.").arg(subject);
    case Kind::FileMissing:
        return QStringLiteral("file %1 non trovato.").arg(subject);
    case Kind::FileUnreadable:
        return QStringLiteral("impossibile leggere il certificato o la chiave della postazione.");
    case Kind::KeyNotPrivate:
        return QStringLiteral("la chiave %1 è leggibile da altri utenti del computer.")
            .arg(subject);
    case Kind::Unreachable:
        return QStringLiteral("server non raggiungibile.");
    case Kind::NoTls:
        return QStringLiteral("il server non accetta connessioni cifrate.");
    case Kind::PlainRefused:
        return QStringLiteral("il server accetta solo connessioni cifrate con certificato.");
    case Kind::ServerNotTrusted:
        return QStringLiteral(
            "il certificato del server non è firmato dall'autorità di certificazione indicata.");
    case Kind::ServerNameMismatch:
        return QStringLiteral("il certificato del server non porta il nome %1.").arg(subject);
    case Kind::CertificateRefused:
        return QStringLiteral("il server ha rifiutato il certificato della postazione.");
    case Kind::DeskUnknown:
        return QStringLiteral("la postazione %1 non è registrata sul server.").arg(subject);
    case Kind::DatabaseUnknown:
        return QStringLiteral("il database %1 non esiste sul server.").arg(subject);
    case Kind::NotAdmitted:
        return QStringLiteral("il server non ammette la postazione %1 al registro condiviso.")
            .arg(subject);
    case Kind::NotPrepared:
        return QStringLiteral("il database %1 non contiene il registro condiviso.").arg(subject);
    case Kind::OtherDesk:
        return QStringLiteral("il server non accetta modifiche a nome di un'altra postazione.");
    case Kind::Unavailable:
        return QStringLiteral("questa versione del programma non può collegarsi al server.");
    case Kind::Unexpected:
        break;
    }
    return QStringLiteral("risposta inattesa del server.");
}

// The order of the tests matters, because libpq may gather the failures of several addresses in
// one message. If the first address gives "Connection refused" and the second says that the role
// does not exist, the desk is reported as unknown, as the network phrases are tried last.
ServerProblem ServerProblem::FromConnection(const QString& message, const QString& server,
                                            const QString& database, const QString& desk)
{
    const auto problem = [&](Kind kind, const QString& subject = {}) {
        return ServerProblem{kind, subject, message.trimmed()};
    };
    if (has(message, {"does not match host name"}))
        return problem(Kind::ServerNameMismatch, server);
    if (has(message, {"certificate verify failed"}))
        return problem(Kind::ServerNotTrusted);
    if (has(message, {"has group or world access"}))
        return problem(Kind::KeyNotPrivate, desk);
    if (has(message, {"could not open certificate file", "could not read root certificate",
                      "could not load private key", "could not read certificate",
                      "could not load SSL certificate", "certificate present, but not private key",
                      "could not access private key"}))
        return problem(Kind::FileUnreadable);
    // The server ends this message by saying how the connection was made: "no encryption" means
    // that it came in plain, otherwise the desk itself has no entry.
    if (has(message, {"no pg_hba.conf entry"}))
        return problem(has(message, {"no encryption"}) ? Kind::PlainRefused : Kind::NotAdmitted,
                       desk);
    if (has(message, {"server does not support SSL"}))
        return problem(Kind::NoTls);
    // These are the server's objections to the desk's certificate; the desk's own check of the
    // server's certificate was handled above.
    if (has(message,
            {"certificate authentication failed", "unknown ca", "bad certificate",
             "certificate required", "requires a valid client certificate", "certificate unknown",
             "unsupported certificate", "certificate revoked", "certificate expired"}))
        return problem(Kind::CertificateRefused);
    // "does not exist" is said of roles and of databases alike, so the word before the quoted name
    // has to match as well.
    if (has(message, {"role \""}) && has(message, {"does not exist"}))
        return problem(Kind::DeskUnknown, desk);
    if (has(message, {"database \""}) && has(message, {"does not exist"}))
        return problem(Kind::DatabaseUnknown, database);
    if (has(message, {"permission denied for database"}))
        return problem(Kind::NotAdmitted, desk);
    if (has(message, {"Connection refused", "could not translate host name", "timeout expired",
                      "No route to host", "Network is unreachable", "could not connect",
                      "Connection timed out", "server closed the connection", "Connection reset",
                      "Name or service not known"}))
        return problem(Kind::Unreachable);
    return problem(Kind::Unexpected);
}

// The detail starts with the code, as in "42501 permission denied for table change"; without a
// code, trimming removes the leading blank.
ServerProblem ServerProblem::FromStatement(const QString& sqlState, const QString& message,
                                           const QString& database, const QString& desk)
{
    const auto problem = [&](Kind kind, const QString& subject = {}) {
        return ServerProblem{kind, subject, (sqlState + QLatin1Char(' ') + message).trimmed()};
    };
    // Refused by the server's own check, or by the table's row security.
    if (sqlState == QLatin1String("42501") &&
        has(message, {"cannot write a change as desk", "row-level security"}))
        return problem(Kind::OtherDesk);
    // Reached only when the message fits neither phrase above, so this test has to stay second:
    // the code alone does not tell a foreign desk's change from a missing right.
    if (sqlState == QLatin1String("42501"))
        return problem(Kind::NotAdmitted, desk);
    // The codes for an unknown table, schema and function: the database answers but does not hold
    // the register's objects.
    if (sqlState == QLatin1String("42P01") || sqlState == QLatin1String("3F000") ||
        sqlState == QLatin1String("42883"))
        return problem(Kind::NotPrepared, database);
    // Class 08 covers connection failures. An empty code comes from Refused when libpq had no
    // SQLSTATE to give, as when the link breaks before an answer.
    if (sqlState.startsWith(QLatin1String("08")) || sqlState.isEmpty())
        return problem(Kind::Unreachable);
    return problem(Kind::Unexpected);
}
