#pragma once

#include <QDate>
#include <QString>
#include <string_view>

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

// The layout, place by place (0-based): the fixed texts and the fields
// between them. Composing, cutting, recognising an open visit and the export
// all read it from here.
struct Literal
{
    qsizetype at;
    std::u16string_view text;
    constexpr qsizetype end() const { return at + qsizetype(text.size()); }
};
struct Column
{
    qsizetype at;
    qsizetype length;
    constexpr qsizetype end() const { return at + length; }
};

inline constexpr Literal EntryLabel{0, u"Ingresso: "};
inline constexpr Column EntryTime{EntryLabel.end(), 5};
inline constexpr Literal AfterEntryTime{EntryTime.end(), u"   "};
inline constexpr Column Visitor{AfterEntryTime.end(), 50};
inline constexpr Literal PassLabel{Visitor.end(), u"   Pass n. "};
inline constexpr Column Pass{PassLabel.end(), 12};
inline constexpr Literal ExitLabel{Pass.end(), u"   Uscita: "};
inline constexpr Column ExitTime{ExitLabel.end(), 5};
inline constexpr Literal AfterExitTime{ExitTime.end(), u"   "};
// The note runs to the end of the line; this is as much as a window takes.
inline constexpr Column Note{AfterExitTime.end(), 60};
inline constexpr Literal Literals[] = {EntryLabel, AfterEntryTime, PassLabel, ExitLabel,
                                       AfterExitTime};

static_assert(Visitor.at == 18 && Pass.at == 79 && ExitTime.at == 102 && Note.at == 110,
              "day files written before rely on these places");

inline constexpr int EntryTimeLength = int(EntryTime.length);
inline constexpr int VisitorLength = int(Visitor.length);
inline constexpr int PassLength = int(Pass.length);
inline constexpr int ExitTimeLength = int(ExitTime.length);
inline constexpr int NoteLength = int(Note.length);

// The exit time may be empty: the line is then an open visit line.
QString Compose(const VisitFields& fields);
// Cuts any text at the fixed positions of the layout; each field is trimmed.
VisitFields Split(const QString& line);

// The full path of the day file of a date, in the program folder.
QString DayFilePath(const QDate& date);
QString DayFileName(const QDate& date);

} // namespace VisitLine
