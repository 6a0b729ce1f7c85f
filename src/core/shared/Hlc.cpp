/*
 * Works out clock readings that go past those already seen.
 */
#include "core/shared/Hlc.h"

#include <algorithm>

namespace HlcClock {

Hlc Next(const Hlc& last, qint64 nowMs)
{
    // From last {1000, 2}, a time of 990 gives {1000, 3} and one of 1001 gives {1001, 0}: a clock
    // set back does not take the readings back.
    if (nowMs > last.wallMs)
        return {nowMs, 0};
    return {last.wallMs, last.counter + 1};
}

Hlc Received(const Hlc& last, const Hlc& remote, qint64 nowMs)
{
    const qint64 wall = std::max({last.wallMs, remote.wallMs, nowMs});
    if (wall == last.wallMs && wall == remote.wallMs)
        return {wall, std::max(last.counter, remote.counter) + 1};
    if (wall == last.wallMs)
        return {wall, last.counter + 1};
    if (wall == remote.wallMs)
        return {wall, remote.counter + 1};
    return {wall, 0};
}

} // namespace HlcClock
