#pragma once

#include "privacy/Statistics.h"
#include "register/VisitLine.h"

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

// A column of the line as the visit line's cutting gives it, trimmed as its
// fields are: of the characters up to U+0020.
template <typename View> View Field(View line, VisitLine::Column column)
{
    qsizetype begin = column.at;
    qsizetype end = std::min(column.at + column.length, line.size());
    while (begin < end && Code(line, begin) <= 0x20)
        ++begin;
    while (end > begin && Code(line, end - 1) <= 0x20)
        --end;
    return begin < end ? line.sliced(begin, end - begin) : View();
}

// The minute of the day of a field written HH:MM; -1 for any other text.
template <typename View> int MinuteOf(View field)
{
    if (field.size() != 5 || Code(field, 2) != u':')
        return -1;
    const auto digit = [&field](qsizetype at) {
        const char16_t c = Code(field, at);
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0)
        return -1;
    const int hour = h1 * 10 + h2;
    const int minute = m1 * 10 + m2;
    return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

template <typename View> Statistics::Visit Read(View line)
{
    Statistics::Visit visit;
    const int entry = MinuteOf(Field(line, VisitLine::EntryTime));
    if (entry >= 0)
        visit.entryHour = entry / 60;
    const View exitText = Field(line, VisitLine::ExitTime);
    if (exitText.isEmpty())
        return visit;
    visit.exited = true;
    const int exit = MinuteOf(exitText);
    if (entry < 0 || exit < 0)
        return visit;
    if (exit >= entry)
        visit.minutes = exit - entry;
    else if (exit + MinutesPerDay - entry < LongestNight)
        visit.minutes = exit + MinutesPerDay - entry;
    return visit;
}

} // namespace VisitTimes
