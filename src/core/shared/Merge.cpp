/*
 * Builds a day's lines from the changes of all desks. Day drops repeated changes, gathers the rest
 * by visit, then composes one line for each visit that has its entry and no deletion, and sorts
 * the lines. Every choice between changes rests on what they hold, so the same set gives the same
 * outcome in whatever order it came.
 */
#include "core/shared/Merge.h"

#include "core/register/VisitLine.h"

#include <QMap>
#include <QTime>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace Merge {

namespace {

using Id = VisitId;

// Desk and sequence come first so that sorting puts changes of one number side by side, where
// std::unique can find them; the other members settle which of them stands first and is kept.
auto contents(const Change& c)
{
    return std::tie(c.desk, c.sequence, c.visitDesk, c.visitSequence, c.kind, c.field, c.value,
                    c.clock);
}

// One change for each (desk, sequence): should a desk ever have sent two
// different ones under one number, the same one is kept everywhere.
QList<Change> unique(QList<Change> changes)
{
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return contents(a) < contents(b); });
    const auto end =
        std::unique(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
            return a.desk == b.desk && a.sequence == b.sequence;
        });
    changes.erase(end, changes.end());
    return changes;
}

// Exit times as the windows write them ("HH:MM") by their time; anything else
// after them, by its text.
bool earlierExit(const QString& a, const QString& b)
{
    // "09:30" comes before "10:05", and both before a text that is no time.
    const QTime ta = QTime::fromString(a, QStringLiteral("HH:mm"));
    const QTime tb = QTime::fromString(b, QStringLiteral("HH:mm"));
    if (ta.isValid() != tb.isValid())
        return ta.isValid();
    if (ta.isValid() && ta != tb)
        return ta < tb;
    return a < b;
}

struct Visit
{
    // Empty until the entry is met. Changes are handled in order of desk, so an exit recorded by
    // desk A comes before the entry made by desk B.
    std::optional<Change> entry;
    bool deleted = false;
    QString exit;
    // One list for each Change::Field, indexed by its value: a new field needs a larger array.
    std::array<QList<Change>, 4> edits;
};

QString& fieldOf(VisitFields& fields, Change::Field field)
{
    switch (field) {
    case Change::Field::EntryTime:
        return fields.entryTime;
    case Change::Field::Visitor:
        return fields.visitor;
    case Change::Field::Pass:
        return fields.pass;
    case Change::Field::Note:
        break;
    }
    return fields.note;
}

// The earliest exit stands: after 17:40, 17:25 replaces it, but not the other way round. An empty
// time never clears one.
void recordExit(Visit& visit, const QString& time)
{
    if (!time.isEmpty() && (visit.exit.isEmpty() || earlierExit(time, visit.exit)))
        visit.exit = time;
}

} // namespace

Outcome Day(const QList<Change>& changes)
{
    QMap<Id, Visit> visits;
    for (const Change& change : unique(changes)) {
        Visit& visit = visits[change.visit()];
        switch (change.kind) {
        case Change::Kind::Entry:
            // Only the change that made the visit is its entry.
            if (change.desk == change.visitDesk && change.sequence == change.visitSequence) {
                visit.entry = change;
                recordExit(visit, VisitLine::Split(change.value).exitTime);
            }
            break;
        case Change::Kind::Exit:
            recordExit(visit, change.value.trimmed());
            break;
        case Change::Kind::Edit:
            visit.edits[std::size_t(change.field)].append(change);
            break;
        case Change::Kind::Deletion:
            // Final, whatever the clocks say: no later edit or exit brings the visit back.
            visit.deleted = true;
            break;
        }
    }

    struct Line
    {
        QString entryTime;
        Id id;
        QString text;
    };
    QList<Line> lines;
    Outcome outcome;
    for (auto visit = visits.cbegin(); visit != visits.cend(); ++visit) {
        if (!visit->entry || visit->deleted)
            continue;
        VisitFields fields = VisitLine::Split(visit->entry->value);
        for (QList<Change> edits : visit->edits) {
            if (edits.isEmpty())
                continue;
            std::sort(edits.begin(), edits.end(), ChangeOrder::Before);
            // The last edit of a field wins. Earlier ones count as lost only when another desk
            // made them: with edits by A, B and A again, B's is lost, while A's first was replaced
            // by A itself.
            const Change& winner = edits.back();
            fieldOf(fields, winner.field) = winner.value;
            for (qsizetype i = 0; i + 1 < edits.size(); ++i)
                if (edits[i].desk != winner.desk)
                    outcome.lost.append({edits[i], winner});
        }
        // Replaces the exit time cut from the entry line, which recordExit has already weighed
        // against the others.
        fields.exitTime = visit->exit;
        const QString text = VisitLine::Compose(fields);
        // The order reads the line's own entry time, as the file shows it.
        lines.append({VisitLine::Split(text).entryTime, visit.key(), text});
    }
    // Equal entry times fall back to the visit's desk and sequence, so no two lines tie.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.entryTime, a.id) < std::tie(b.entryTime, b.id);
    });
    // Both lists grow together: visits[i] is the visit of lines[i].
    for (const Line& line : lines) {
        outcome.lines.append(line.text);
        outcome.visits.append(line.id);
    }
    std::sort(outcome.lost.begin(), outcome.lost.end(), [](const Lost& a, const Lost& b) {
        return std::tie(a.loser.desk, a.loser.sequence) < std::tie(b.loser.desk, b.loser.sequence);
    });
    return outcome;
}

} // namespace Merge
