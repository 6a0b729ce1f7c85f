/*
 * Puts changes in one agreed order and turns their kinds and fields into fixed names and back.
 * Both directions of a name read the same table, so what one writes the other finds again.
 */
#include "core/shared/Change.h"

#include <tuple>

namespace ChangeOrder {

namespace {

struct Name
{
    int value;
    const char16_t* name;
};

// A kind with no row here gets an empty name, and ChangeFile::Parse refuses a line that holds one.
constexpr Name Kinds[] = {{int(Change::Kind::Entry), u"entry"},
                          {int(Change::Kind::Exit), u"exit"},
                          {int(Change::Kind::Edit), u"edit"},
                          {int(Change::Kind::Deletion), u"delete"}};
constexpr Name Fields[] = {{int(Change::Field::EntryTime), u"entry_time"},
                           {int(Change::Field::Visitor), u"visitor"},
                           {int(Change::Field::Pass), u"pass"},
                           {int(Change::Field::Note), u"note"}};

template <std::size_t N> QString nameOf(const Name (&names)[N], int value)
{
    for (const Name& n : names)
        if (n.value == value)
            return QString::fromUtf16(n.name);
    return {};
}

template <std::size_t N> std::optional<int> valueOf(const Name (&names)[N], const QString& name)
{
    for (const Name& n : names)
        if (name == QString::fromUtf16(n.name))
            return n.value;
    return std::nullopt;
}

} // namespace

bool Before(const Change& a, const Change& b)
{
    // The clock compares its wall time first, then its counter: {1000, 2} of desk B comes before
    // {1000, 3} of desk A, and the desks count only when both numbers are equal.
    return std::tie(a.clock, a.desk, a.sequence) < std::tie(b.clock, b.desk, b.sequence);
}

QString KindName(Change::Kind kind)
{
    return nameOf(Kinds, int(kind));
}

std::optional<Change::Kind> KindFromName(const QString& name)
{
    const auto value = valueOf(Kinds, name);
    return value ? std::optional(Change::Kind(*value)) : std::nullopt;
}

QString FieldName(Change::Field field)
{
    return nameOf(Fields, int(field));
}

std::optional<Change::Field> FieldFromName(const QString& name)
{
    const auto value = valueOf(Fields, name);
    return value ? std::optional(Change::Field(*value)) : std::nullopt;
}

} // namespace ChangeOrder
