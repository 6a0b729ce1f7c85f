#pragma once

#include "core/shared/Change.h"

#include <QList>
#include <QStringList>

// The rule that turns every desk's changes of a day into the day's visit
// lines. It reads the changes alone (no file, no clock), so any set of
// changes gives the same lines at every desk, in whatever order they came.
namespace Merge {

// An edit that a later edit of the same field, made at another desk,
// replaced: kept for the log of changes.
struct Lost
{
    Change loser;
    Change winner;

    bool operator==(const Lost&) const = default;
};

struct Outcome
{
    // By entry time, then the visit's desk, then its sequence.
    QStringList lines;
    // The visit of each line.
    QList<VisitId> visits;
    // By the lost edit's desk and sequence.
    QList<Lost> lost;

    bool operator==(const Outcome&) const = default;
};

// A visit is shown once its entry is among the changes, and never after a
// deletion of it, whatever the edits say. Its exit, once recorded, stays;
// of two exits the earlier time stays. Of two edits of one field the later
// (ChangeOrder::Before) stays. A change given twice counts once.
Outcome Day(const QList<Change>& changes);

} // namespace Merge
