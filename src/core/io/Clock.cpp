/*
 * Tells the time from a function that can be set, or from the system while none is; both readings
 * ask that same function.
 */
#include "core/io/Clock.h"

namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now()
{
    if (source())
        return source()();
    return QDateTime::currentDateTime();
}

qint64 Clock::nowMs()
{
    if (source())
        return source()().toMSecsSinceEpoch();
    return QDateTime::currentMSecsSinceEpoch();
}

void Clock::setSourceForTests(std::function<QDateTime()> s)
{
    source() = std::move(s);
}
