/*
 * Matches the day's expected visitors with the lines of the register by a folded name key and
 * counts the lines that bear each expected name. Load and Store both end in Expect, which recounts
 * the whole register, while a single line changed goes through Count and adjusts one number.
 * Import and Remove build a new list and hand it to Store.
 */
#include "core/desk/ExpectedList.h"

#include "core/register/LineMatch.h"
#include "core/register/VisitLine.h"

#include <algorithm>

ExpectedList::ExpectedList(QObject* parent) : QObject(parent) {}

QString ExpectedList::path() const
{
    return ExpectedVisitors::Path(m_day);
}

Result<QString> ExpectedList::Load(const QDate& day)
{
    // Set before the load because path() is made from it.
    m_day = day;
    Result<ExpectedVisitors::Loaded> loaded = ExpectedVisitors::Load(path());
    m_blocked = !loaded.ok();
    Expect(loaded ? std::move(loaded->visitors) : QList<Visitor>());
    if (!loaded)
        return Failure{loaded.reason()};
    return loaded->keptAside;
}

bool ExpectedList::Arrived(const Visitor& visitor) const
{
    return m_arrived.value(ExpectedVisitors::Key(visitor.name)) > 0;
}

QList<qsizetype> ExpectedList::Waiting() const
{
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < m_visitors.size(); ++i)
        if (!Arrived(m_visitors[i]))
            rows.append(i);
    return rows;
}

qsizetype ExpectedList::WaitingCount() const
{
    return std::count_if(m_visitors.cbegin(), m_visitors.cend(),
                         [this](const Visitor& visitor) { return !Arrived(visitor); });
}

Result<> ExpectedList::Store(const QList<Visitor>& visitors)
{
    if (m_blocked)
        return Failure{QStringLiteral("the day's list could not be read nor kept aside")};
    Result<> written = ExpectedVisitors::Write(path(), visitors);
    if (!written)
        return written;
    // Reached only after the write succeeded, so a failed one leaves the list in memory equal to
    // the file.
    Expect(visitors);
    return {};
}

void ExpectedList::Expect(QList<Visitor> visitors)
{
    m_visitors = std::move(visitors);
    m_expected.clear();
    for (const Visitor& visitor : std::as_const(m_visitors))
        m_expected.insert(ExpectedVisitors::Key(visitor.name));
    m_arrived.clear();
    if (m_lines && !m_expected.isEmpty())
        for (const QString& line : *m_lines)
            Count(line, 1);
    emit changed();
}

Result<ExpectedVisitors::Imported> ExpectedList::Import(const QString& tablePath)
{
    // The room is what the list leaves of MaxRows: with 9990 visitors in it, ten more are taken
    // and the other rows count as ignored.
    Result<ExpectedVisitors::Imported> imported = ExpectedVisitors::ReadTable(
        tablePath, m_visitors, ExpectedVisitors::MaxRows - m_visitors.size());
    if (!imported)
        return imported;
    // Nothing new means no write and no signal; the count of ignored rows still reaches the
    // caller.
    if (imported->visitors.isEmpty())
        return imported;
    Result<> stored = Store(m_visitors + imported->visitors);
    if (!stored)
        return Failure{stored.reason()};
    return imported;
}

Result<> ExpectedList::Remove(qsizetype index)
{
    if (index < 0 || index >= m_visitors.size())
        return {};
    QList<Visitor> visitors = m_visitors;
    visitors.removeAt(index);
    return Store(visitors);
}

QList<ExpectedList::Visitor> ExpectedList::Suggestions(QStringView typed, int most) const
{
    const QString folded = ExpectedVisitors::Key(typed);
    QList<Visitor> awaited;
    QList<Visitor> arrived;
    if (folded.isEmpty())
        return awaited;
    for (const Visitor& visitor : m_visitors) {
        if (!LineMatch::ContainsFolded(visitor.name, folded))
            continue;
        (Arrived(visitor) ? arrived : awaited).append(visitor);
        // Once the awaited fill the answer no arrived visitor can enter it. With most at 10, four
        // awaited and nine arrived give the four and then six of the nine.
        if (awaited.size() >= most)
            break;
    }
    awaited += arrived;
    return awaited.mid(0, most);
}

bool ExpectedList::Count(const QString& line, int by)
{
    if (m_expected.isEmpty())
        return false;
    const QString key = ExpectedVisitors::Key(
        QStringView(line).mid(VisitLine::Visitor.at, VisitLine::Visitor.length));
    if (!m_expected.contains(key))
        return false;
    int& count = m_arrived[key];
    count += by;
    // An entry goes at zero, and a line taken out that was never counted leaves no negative number
    // behind.
    if (count <= 0)
        m_arrived.remove(key);
    return true;
}

void ExpectedList::SetRegister(const QStringList* lines)
{
    m_lines = lines;
    // The list is moved out and straight back in by Expect, which recounts it against the new
    // lines; with null lines nobody has arrived.
    Expect(std::move(m_visitors));
}

void ExpectedList::LineAdded(const QString& line)
{
    if (Count(line, 1))
        emit changed();
}

void ExpectedList::LineChanged(const QString& old, const QString& line)
{
    // The old line is counted out first and its result kept, so that both counts run even when
    // only one of the names is expected.
    const bool was = Count(old, -1);
    if (Count(line, 1) || was)
        emit changed();
}

void ExpectedList::LineRemoved(const QString& old)
{
    if (Count(old, -1))
        emit changed();
}

void ExpectedList::Follow(const QString& before, const QString& after)
{
    if (before.isEmpty())
        LineAdded(after);
    else if (after.isEmpty())
        LineRemoved(before);
    else
        LineChanged(before, after);
}
