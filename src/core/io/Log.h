#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcAccolix)

namespace Log {

// Logs a failure once, where it happens, with the file concerned and the
// system's reason; returns the reason so that callers can carry it on.
QString Failure(const QString& what, const QString& path, const QString& reason);

// The text of errno as the system gives it.
QString SystemReason(int error);

} // namespace Log
