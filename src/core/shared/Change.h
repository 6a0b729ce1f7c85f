#pragma once

#include "core/shared/Hlc.h"

#include <QHashFunctions>
#include <QString>

#include <compare>
#include <optional>

// A visit as every desk knows it: the desk that entered it and the sequence
// number of its entry there.
struct VisitId
{
    QString desk;
    qint64 sequence = 0;

    std::strong_ordering operator<=>(const VisitId&) const = default;
    bool operator==(const VisitId&) const = default;
};

inline size_t qHash(const VisitId& visit, size_t seed = 0)
{
    return qHashMulti(seed, visit.desk, visit.sequence);
}

// One change a desk made to a day's register, as the desks exchange it. A
// change is known by its desk and the desk's own sequence number; a visit is
// known by those of its entry.
struct Change
{
    enum class Kind { Entry, Exit, Edit, Deletion };
    // The entry data an edit may change; the exit is never edited, only
    // recorded.
    enum class Field { EntryTime, Visitor, Pass, Note };

    QString desk;
    qint64 sequence = 0;
    QString visitDesk;
    qint64 visitSequence = 0;
    Kind kind = Kind::Entry;
    Field field = Field::Visitor; // an edit's only
    // An entry: its visit line (an exit time in it records the exit too); an
    // exit: the exit time; an edit: the field's new text; a deletion: empty.
    QString value;
    Hlc clock;

    VisitId visit() const { return {visitDesk, visitSequence}; }
    bool operator==(const Change&) const = default;
};

namespace ChangeOrder {

// Whether a was made before b: by the clock, then the desk's name, then the
// desk's sequence, so that any two changes are ordered the same everywhere.
bool Before(const Change& a, const Change& b);

// The names kept on the server.
QString KindName(Change::Kind kind);
std::optional<Change::Kind> KindFromName(const QString& name);
QString FieldName(Change::Field field);
std::optional<Change::Field> FieldFromName(const QString& name);

} // namespace ChangeOrder
