#include "OpenVisits.h"

#include <string_view>

namespace {

// 0-based places of the visit line's layout. A line read from a day file
// has lost its trailing blanks, so an open one may end with "Uscita:".
constexpr qsizetype EntryLiteralAt = 0;
constexpr qsizetype VisitorAt = 18;
constexpr qsizetype VisitorLength = 50;
constexpr qsizetype PassLiteralAt = 68;
constexpr qsizetype ExitLiteralAt = 91;
constexpr qsizetype ExitTimeAt = 102;
constexpr qsizetype ExitTimeLength = 5;

// Compared in place, character by character: the count runs over every line
// of the day each time a register is shown.
bool holds(QStringView line, qsizetype at, std::u16string_view literal)
{
    if (line.size() < at + qsizetype(literal.size()))
        return false;
    const char16_t* chars = line.utf16() + at;
    for (const char16_t c : literal)
        if (*chars++ != c)
            return false;
    return true;
}

// Blank as trimming sees it: the field is empty once trimmed. Positions past
// the end of a shortened line count as blanks.
bool blank(QStringView line, qsizetype at, qsizetype length)
{
    for (qsizetype i = at; i < at + length && i < line.size(); ++i)
        if (line[i].unicode() > 0x20)
            return false;
    return true;
}

} // namespace

namespace OpenVisits {

bool IsOpen(QStringView line)
{
    return holds(line, EntryLiteralAt, u"Ingresso: ") &&
           holds(line, PassLiteralAt, u"   Pass n. ") &&
           holds(line, ExitLiteralAt, u"   Uscita:") && blank(line, ExitTimeAt, ExitTimeLength) &&
           !blank(line, VisitorAt, VisitorLength);
}

qsizetype Count(const QStringList& lines)
{
    qsizetype count = 0;
    for (const QString& line : lines)
        count += IsOpen(line) ? 1 : 0;
    return count;
}

QList<qsizetype> Rows(const QStringList& lines)
{
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < lines.size(); ++row)
        if (IsOpen(lines[row]))
            rows.append(row);
    return rows;
}

} // namespace OpenVisits
