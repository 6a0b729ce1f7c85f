#include "core/register/OpenVisits.h"

#include "core/register/VisitLine.h"

#include <string_view>

namespace {

using namespace VisitLine;

// A line read from a day file has lost its trailing blanks, so an open one
// may end with "Uscita:".
constexpr std::u16string_view ExitLabelTrimmed =
    ExitLabel.text.substr(0, ExitLabel.text.size() - 1);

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
    return holds(line, EntryLabel.at, EntryLabel.text) &&
           holds(line, PassLabel.at, PassLabel.text) &&
           holds(line, ExitLabel.at, ExitLabelTrimmed) &&
           blank(line, ExitTime.at, ExitTime.length) && !blank(line, Visitor.at, Visitor.length);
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
