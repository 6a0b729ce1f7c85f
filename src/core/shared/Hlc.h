#pragma once

#include <QtGlobal>

#include <compare>

// A hybrid logical clock's reading: the wall time in milliseconds and a
// counter that orders the readings within one millisecond, so that a change
// made after another one was seen is always later, whatever the clocks of the
// desks say. The desk's name breaks the ties between desks (Change).
struct Hlc
{
    qint64 wallMs = 0;
    quint32 counter = 0;

    auto operator<=>(const Hlc&) const = default;
};

namespace HlcClock {

// The reading for a change made now, after last.
Hlc Next(const Hlc& last, qint64 nowMs);
// The desk's reading after it has seen a change of another desk read remote.
Hlc Received(const Hlc& last, const Hlc& remote, qint64 nowMs);

} // namespace HlcClock
