/*
 * Writes failures as warnings to one Qt logging category and turns errno values into text from the
 * local encoding.
 */
#include "core/io/Log.h"

#include <cstring>

Q_LOGGING_CATEGORY(lcAccolix, "accolix", QtInfoMsg)

namespace Log {

QString Failure(const QString& what, const QString& path, const QString& reason)
{
    qCWarning(lcAccolix).noquote() << what << path << "-" << reason;
    return reason;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace Log
