#pragma once

#include <QDate>
#include <QString>

// One visit as one text line of fixed layout. The same text is a list item,
// a day-file line and a report line; nothing else records a visit.
struct VisitFields
{
    QString entryTime;
    QString visitor;
    QString pass;
    QString exitTime;
    QString note;

    bool operator==(const VisitFields&) const = default;
};

namespace VisitLine {

inline constexpr int EntryTimeLength = 5;
inline constexpr int VisitorLength = 50;
inline constexpr int PassLength = 12;
inline constexpr int ExitTimeLength = 5;
inline constexpr int NoteLength = 60;

// The exit time may be empty: the line is then an open visit line.
QString Compose(const VisitFields& fields);
// Cuts any text at the fixed positions of the layout; each field is trimmed.
VisitFields Split(const QString& line);

// The full path of the day file of a date, in the program folder.
QString DayFilePath(const QDate& date);
QString DayFileName(const QDate& date);

} // namespace VisitLine
