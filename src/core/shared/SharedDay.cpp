#include "core/shared/SharedDay.h"

#include "core/register/VisitLine.h"
#include "core/shared/SharedDesk.h"

#include <QHash>
#include <QMetaMethod>

SharedDay::SharedDay(SharedDesk& desk, const QDate& day, const QList<Change>& changes, bool adopted)
    : LineShare(&desk), m_desk(desk), m_day(day), m_adopted(adopted)
{
    for (const Change& change : changes)
        if (!Has(change)) {
            m_known.insert({change.desk, change.sequence});
            m_changes.append(change);
        }
    Merged();
}

QString SharedDay::KeyOf(const VisitId& visit)
{
    return visit.desk + QLatin1Char(':') + QString::number(visit.sequence);
}

bool SharedDay::Has(const Change& change) const
{
    return m_known.contains({change.desk, change.sequence});
}

bool SharedDay::Followed() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LineShare::received));
}

void SharedDay::Merged()
{
    m_outcome = Merge::Day(m_changes);
    m_keys.clear();
    for (const VisitId& visit : std::as_const(m_outcome.visits))
        m_keys.append(KeyOf(visit));
}

QList<Merge::Lost> SharedDay::Take(const QList<Change>& changes)
{
    const QList<Merge::Lost> before = m_outcome.lost;
    for (const Change& change : changes)
        if (!Has(change)) {
            m_known.insert({change.desk, change.sequence});
            m_changes.append(change);
        }
    Merged();
    QList<Merge::Lost> lost;
    for (const Merge::Lost& l : std::as_const(m_outcome.lost))
        if (!before.contains(l))
            lost.append(l);
    return lost;
}

Result<> SharedDay::Record(QList<Change> drafts)
{
    const Result<QList<Change>> recorded = m_desk.Record(m_day, std::move(drafts));
    return recorded ? Result<>() : Failure{recorded.reason()};
}

// Lines the shared lines lack, as many times as the file has them more; once,
// for a file written before the day was shared. Later the file holds what the
// desks made of the day, and a line it has more was removed by another desk.
Result<> SharedDay::Adopt(const QStringList& lines)
{
    if (m_adopted)
        return {};
    QHash<QString, int> shared;
    for (const QString& line : std::as_const(m_outcome.lines))
        ++shared[line];
    QList<Change> drafts;
    for (const QString& line : lines) {
        if (shared.value(line) > 0) {
            --shared[line];
            continue;
        }
        Change entry;
        entry.kind = Change::Kind::Entry;
        entry.value = line;
        drafts.append(entry);
    }
    Result<> recorded = Record(drafts);
    m_adopted = recorded.ok();
    return recorded;
}

Result<> SharedDay::Added(const QString& line)
{
    Change entry;
    entry.kind = Change::Kind::Entry;
    entry.value = line;
    return Record({entry});
}

Result<> SharedDay::Changed(int row, const QString& before, const QString& after)
{
    const VisitId visit = m_outcome.visits.value(row);
    const VisitFields old = VisitLine::Split(before);
    const VisitFields now = VisitLine::Split(after);
    QList<Change> drafts;
    const auto draft = [&](Change::Kind kind, Change::Field field, const QString& value) {
        Change c;
        c.visitDesk = visit.desk;
        c.visitSequence = visit.sequence;
        c.kind = kind;
        c.field = field;
        c.value = value;
        drafts.append(c);
    };
    const std::pair<Change::Field, QString VisitFields::*> fields[] = {
        {Change::Field::EntryTime, &VisitFields::entryTime},
        {Change::Field::Visitor, &VisitFields::visitor},
        {Change::Field::Pass, &VisitFields::pass},
        {Change::Field::Note, &VisitFields::note},
    };
    for (const auto& [field, member] : fields)
        if (old.*member != now.*member)
            draft(Change::Kind::Edit, field, now.*member);
    if (old.exitTime != now.exitTime && !now.exitTime.isEmpty())
        draft(Change::Kind::Exit, Change::Field::Visitor, now.exitTime);
    return Record(drafts);
}

Result<> SharedDay::Removed(int row)
{
    const VisitId visit = m_outcome.visits.value(row);
    Change deletion;
    deletion.visitDesk = visit.desk;
    deletion.visitSequence = visit.sequence;
    deletion.kind = Change::Kind::Deletion;
    return Record({deletion});
}
