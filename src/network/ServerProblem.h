#pragma once

#include <QString>

// Why the shared register's server could not be used: what the operator is
// told (in Italian), and the server's or the client library's own words for
// the log.
struct ServerProblem
{
    enum class Kind {
        Incomplete,
        FileMissing,
        FileUnreadable,
        KeyNotPrivate,
        Unreachable,
        NoTls,
        PlainRefused,
        ServerNotTrusted,
        ServerNameMismatch,
        CertificateRefused,
        DeskUnknown,
        DatabaseUnknown,
        NotAdmitted,
        NotPrepared,
        OtherDesk,
        Unavailable,
        Unexpected,
    };

    Kind kind = Kind::Unexpected;
    QString subject; // the file, desk, database or server the reason names
    QString detail;

    // The reason as the operator reads it after "Connessione non riuscita: ".
    QString Reason() const;

    // A connection refused, from the client library's message (its English
    // texts; the server's as the server wrote them).
    static ServerProblem FromConnection(const QString& message, const QString& server,
                                        const QString& database, const QString& desk);
    // A statement refused, from its SQLSTATE and message.
    static ServerProblem FromStatement(const QString& sqlState, const QString& message,
                                       const QString& database, const QString& desk);
};
