#pragma once

#include "core/privacy/AnonymousCounts.h"
#include "core/register/VisitLine.h"

#include <algorithm>

// How the counts read the times of a visit line, on decoded text or on the
// code page's bytes (one character each, ASCII's up to U+007F). In a header so
// that a count of a year of lines runs without a call per field.
namespace VisitTimes {

inline constexpr int MinutesPerDay = 24 * 60;
// An exit before the entry that leaves a shorter stay passed midnight.
inline constexpr int LongestNight = 12 * 60;

template <typename View> char16_t Code(View text, qsizetype at)
{
    return char16_t(text[at].unicode());
}

// A time column is as wide as HH:MM: trimmed (of the characters up to
// U+0020, as the fields are) it reads as a time only when it is untouched,
// so its five characters are read as they stand.
static_assert(VisitLine::EntryTime.length == 5 && VisitLine::ExitTime.length == 5);

// The minute of the day of the time written HH:MM in the column; -1 for any
// other text.
template <typename View> int MinuteOf(View line, VisitLine::Column column)
{
    const qsizetype at = column.at;
    if (line.size() < at + 5 || Code(line, at + 2) != u':')
        return -1;
    const auto digit = [&line](qsizetype i) {
        const char16_t c = Code(line, i);
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const int h1 = digit(at), h2 = digit(at + 1), m1 = digit(at + 3), m2 = digit(at + 4);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0)
        return -1;
    const int hour = h1 * 10 + h2;
    const int minute = m1 * 10 + m2;
    return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// Whether the column holds nothing once trimmed.
template <typename View> bool IsBlank(View line, VisitLine::Column column)
{
    const qsizetype end = std::min(column.at + column.length, line.size());
    for (qsizetype i = column.at; i < end; ++i)
        if (Code(line, i) > 0x20)
            return false;
    return true;
}

template <typename View> AnonymousCounts::Visit Read(View line)
{
    AnonymousCounts::Visit visit;
    const int entry = MinuteOf(line, VisitLine::EntryTime);
    if (entry >= 0)
        visit.entryHour = entry / 60;
    if (IsBlank(line, VisitLine::ExitTime))
        return visit;
    visit.exited = true;
    const int exit = MinuteOf(line, VisitLine::ExitTime);
    if (entry < 0 || exit < 0)
        return visit;
    if (exit >= entry)
        visit.minutes = exit - entry;
    else if (exit + MinutesPerDay - entry < LongestNight)
        visit.minutes = exit + MinutesPerDay - entry;
    return visit;
}

} // namespace VisitTimes
