/*
 * Holds one day's changes and keeps the merged lines in step with them. The edit calls of
 * LineShare only build drafts; Record hands them to the desk, which numbers them, appends them to
 * the side file and calls back Take, and it is in Take that the lines change. Changes from other
 * desks reach Take directly. Beside the flat list, the changes are grouped by visit for partial
 * merges and known by desk and sequence to drop repeats, so those three must be filled together.
 */
#include "core/shared/SharedDay.h"

#include "core/register/VisitLine.h"
#include "core/shared/SharedDesk.h"

#include <QHash>
#include <QMetaMethod>

#include <algorithm>
#include <tuple>

SharedDay::SharedDay(SharedDesk& desk, const QDate& day, const QList<Change>& changes, bool adopted)
    : LineShare(&desk), m_desk(desk), m_day(day), m_adopted(adopted)
{
    for (const Change& change : changes)
        if (!Has(change)) {
            // Marked before the next turn, so a change repeated within the same list is dropped
            // too; the first copy stays.
            m_known.insert({change.desk, change.sequence});
            m_changes.append(change);
            m_byVisit[change.visit()].append(change);
        }
    MergeAll();
}

// The keys are rebuilt with the outcome: line, visit and key of one row share the same index in
// three lists.
void SharedDay::MergeAll()
{
    m_outcome = Merge::Day(m_changes);
    m_keys.clear();
    for (const VisitId& visit : std::as_const(m_outcome.visits))
        m_keys.append(KeyOf(visit));
}

// Desk "A" with sequence 12 gives "A:12". The key holds neither row nor text, so it stays the same
// when the line is edited or moves.
QString SharedDay::KeyOf(const VisitId& visit)
{
    return visit.desk + QLatin1Char(':') + QString::number(visit.sequence);
}

// Desk and sequence alone identify a change; its content is not compared.
bool SharedDay::Has(const Change& change) const
{
    return m_known.contains({change.desk, change.sequence});
}

// SharedDesk::Received asks this to choose between signalling the day and writing its file itself.
bool SharedDay::Followed() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LineShare::received));
}

// A visit's line and lost edits come from its own changes alone, so only the
// visits the new changes touch are merged again: a change costs what its visit
// holds, not what the day holds. Each is put back where the whole merge would
// put it.
void SharedDay::Merged(const QSet<VisitId>& touched, bool shown)
{
    // Many visits at once, as a day received whole: one merge of all is less.
    if (touched.size() * 8 > m_byVisit.size()) {
        // With 40 visits, 5 touched are merged apart (40 is not above 40) and 6 cause the whole
        // merge. Below 8 visits a single touched one is enough for it.
        MergeAll();
        return;
    }
    // Take has already put the new changes into m_byVisit, so these are the full histories of the
    // touched visits.
    QList<Change> theirs;
    for (const VisitId& visit : touched)
        theirs += m_byVisit.value(visit);
    const Merge::Outcome merged = Merge::Day(theirs);

    // A visit seen first now has no line yet, as when a visitor comes in.
    for (qsizetype row = shown ? m_outcome.visits.size() - 1 : -1; row >= 0; --row)
        if (touched.contains(m_outcome.visits[row])) {
            // Going from the last row down, a removal does not shift the rows still to be looked
            // at.
            m_outcome.lines.removeAt(row);
            m_outcome.visits.removeAt(row);
            m_keys.removeAt(row);
        }
    const auto entryTime = [](const QString& line) { return VisitLine::Split(line).entryTime; };
    for (qsizetype i = 0; i < merged.lines.size(); ++i) {
        const QString time = entryTime(merged.lines[i]);
        const VisitId& visit = merged.visits[i];
        // Finds the first row not before this line, by entry time and then visit. With rows at
        // 08:10, 09:00, 09:30 and 10:15, a line of 09:20 looks at 09:30, then at 09:00, and goes
        // in at index 2. The remaining rows must already be in that order.
        qsizetype low = 0;
        qsizetype high = m_outcome.lines.size();
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            const QString midTime = entryTime(m_outcome.lines[mid]);
            if (std::tie(midTime, m_outcome.visits[mid]) < std::tie(time, visit))
                low = mid + 1;
            else
                high = mid;
        }
        m_outcome.lines.insert(low, merged.lines[i]);
        m_outcome.visits.insert(low, visit);
        m_keys.insert(low, KeyOf(visit));
    }

    const qsizetype lost = m_outcome.lost.size();
    // The partial merge found the lost edits of the touched visits afresh, so their old ones go
    // first or they would stand twice.
    m_outcome.lost.removeIf(
        [&](const Merge::Lost& l) { return touched.contains(l.loser.visit()); });
    if (lost != m_outcome.lost.size() || !merged.lost.isEmpty()) {
        m_outcome.lost += merged.lost;
        std::sort(m_outcome.lost.begin(), m_outcome.lost.end(),
                  [](const Merge::Lost& a, const Merge::Lost& b) {
                      return std::tie(a.loser.desk, a.loser.sequence) <
                             std::tie(b.loser.desk, b.loser.sequence);
                  });
    }
}

QList<Merge::Lost> SharedDay::Take(const QList<Change>& changes)
{
    // Kept from before the merge, as the merge replaces the list and only the difference is
    // returned.
    const QList<Merge::Lost> before = m_outcome.lost;
    QSet<VisitId> touched;
    bool shown = false;
    for (const Change& change : changes)
        if (!Has(change)) {
            m_known.insert({change.desk, change.sequence});
            m_changes.append(change);
            QList<Change>& visit = m_byVisit[change.visit()];
            // Tested before the append and the insert below, which would spoil it. An entry and an
            // edit of a new visit in one batch leave it false, and Merged then skips the search
            // for old rows.
            shown = shown || (!visit.isEmpty() && !touched.contains(change.visit()));
            visit.append(change);
            touched.insert(change.visit());
        }
    if (!touched.isEmpty())
        Merged(touched, shown);
    QList<Merge::Lost> lost;
    // Both loser and winner are compared, so an edit listed with a different winner is returned
    // again.
    for (const Merge::Lost& l : std::as_const(m_outcome.lost))
        if (!before.contains(l))
            lost.append(l);
    return lost;
}

// Desk, sequence, clock and visit are left for SharedDesk::Record, which names the visit after the
// entry itself.
Change SharedDay::EntryOf(const QString& line)
{
    Change entry;
    entry.kind = Change::Kind::Entry;
    entry.value = line;
    return entry;
}

// A failure does not undo the changes: when only the write failed, the desk has already passed
// them to Take and holds them for the next write.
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
        // Each shared copy answers for one copy in the file: a line twice in the file and once
        // shared gives one draft.
        if (shared.value(line) > 0) {
            --shared[line];
            continue;
        }
        drafts.append(EntryOf(line));
    }
    Result<> recorded = Record(drafts);
    // After a failed write the next call counts again; lines already taken in are then matched and
    // not drafted twice.
    m_adopted = recorded.ok();
    return recorded;
}

Result<> SharedDay::Added(const QString& line)
{
    return Record({EntryOf(line)});
}

Result<> SharedDay::Changed(int row, const QString& before, const QString& after)
{
    // The row must be one of the lines as they stand now, since a merge may have moved them.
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
    // One draft for each differing field, so another desk's edit of a field left alone here is not
    // overridden.
    for (const auto& [field, member] : fields)
        if (old.*member != now.*member)
            draft(Change::Kind::Edit, field, now.*member);
    // An exit time that was cleared makes no draft.
    if (old.exitTime != now.exitTime && !now.exitTime.isEmpty())
        draft(Change::Kind::Exit, Change::Field::Visitor, now.exitTime);
    return Record(drafts);
}

// Nothing is erased: the deletion is one more change, and the merge then gives no line for the
// visit.
Result<> SharedDay::Removed(int row)
{
    const VisitId visit = m_outcome.visits.value(row);
    Change deletion;
    deletion.visitDesk = visit.desk;
    deletion.visitSequence = visit.sequence;
    deletion.kind = Change::Kind::Deletion;
    return Record({deletion});
}
