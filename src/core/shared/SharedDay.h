#pragma once

#include "core/register/LineShare.h"
#include "core/shared/Merge.h"

#include <QDate>
#include <QMap>
#include <QSet>

class SharedDesk;

// One day of the shared register at this desk: every desk's changes known
// here, and the lines they make.
class SharedDay : public LineShare
{
    Q_OBJECT

public:
    // adopted: the day's side file exists, so the day file's lines were
    // adopted when it was made.
    SharedDay(SharedDesk& desk, const QDate& day, const QList<Change>& changes, bool adopted);

    const QDate& day() const { return m_day; }
    const QList<Change>& changes() const { return m_changes; }
    const Merge::Outcome& outcome() const { return m_outcome; }
    bool Has(const Change& change) const;

    const QStringList& Lines() const override { return m_outcome.lines; }
    const QStringList& Keys() const override { return m_keys; }
    Result<> Adopt(const QStringList& lines) override;
    Result<> Added(const QString& line) override;
    Result<> Changed(int row, const QString& before, const QString& after) override;
    Result<> Removed(int row) override;

    // Changes recorded here or received: the lines again, and the edits that
    // other desks' later edits replaced since.
    QList<Merge::Lost> Take(const QList<Change>& changes);
    // Whether a window follows the day.
    bool Followed() const;

    static QString KeyOf(const VisitId& visit);

private:
    // The draft of a visit entered here with this line.
    static Change EntryOf(const QString& line);
    Result<> Record(QList<Change> drafts);
    void MergeAll();
    // shown: some of the touched visits had changes before.
    void Merged(const QSet<VisitId>& touched, bool shown);

    SharedDesk& m_desk;
    QDate m_day;
    QList<Change> m_changes;
    QMap<VisitId, QList<Change>> m_byVisit;
    QSet<std::pair<QString, qint64>> m_known;
    Merge::Outcome m_outcome;
    QStringList m_keys;
    bool m_adopted = false;
};
