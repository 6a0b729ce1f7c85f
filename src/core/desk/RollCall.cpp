#include "RollCall.h"

#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeWrite.h"
#include "privacy/TextAppend.h"
#include "register/OpenVisits.h"

#include <algorithm>

namespace {

QString hhmm(const QDateTime& at)
{
    return FormatSettings::TimeToStr(at.time());
}

QString row(const VisitFields& visit)
{
    QStringList cells{visit.entryTime, visit.visitor, QStringLiteral("Pass n. ") + visit.pass};
    if (!visit.note.isEmpty())
        cells.append(visit.note);
    return cells.join(u'\t');
}

} // namespace

void RollCall::Start(const QStringList& openLines, const QDateTime& at, bool drill)
{
    m_running = true;
    m_drill = drill;
    m_started = at;
    m_people.clear();
    m_left.clear();
    for (const QString& line : openLines)
        m_people.append({line, false});
}

void RollCall::SetFound(qsizetype index, bool found)
{
    if (index >= 0 && index < m_people.size())
        m_people[index].found = found;
}

qsizetype RollCall::FoundCount() const
{
    return std::count_if(m_people.cbegin(), m_people.cend(),
                         [](const Person& person) { return person.found; });
}

QString RollCall::Heading() const
{
    return QStringLiteral("Appello iniziato alle %1 - presenti %2 di %3")
        .arg(hhmm(m_started))
        .arg(FoundCount())
        .arg(m_people.size());
}

qsizetype RollCall::Find(const QString& line) const
{
    for (qsizetype i = 0; i < m_people.size(); ++i)
        if (m_people[i].line == line)
            return i;
    return -1;
}

bool RollCall::LineAdded(const QString& line)
{
    if (!m_running || !OpenVisits::IsOpen(line))
        return false;
    m_people.append({line, false});
    return true;
}

bool RollCall::LineChanged(const QString& old, const QString& line)
{
    if (!m_running)
        return false;
    const qsizetype at = Find(old);
    if (at < 0)
        return LineAdded(line);
    if (OpenVisits::IsOpen(line)) {
        m_people[at].line = line;
        return true;
    }
    // Left through the desk before being found: no longer looked for. One
    // found stays among those found.
    if (m_people[at].found)
        return false;
    m_left.append(VisitLine::Split(line));
    m_people.removeAt(at);
    return true;
}

bool RollCall::LineRemoved(const QString& old)
{
    if (!m_running)
        return false;
    const qsizetype at = Find(old);
    if (at < 0)
        return false;
    m_people.removeAt(at);
    return true;
}

bool RollCall::Follow(const QString& before, const QString& after)
{
    if (before.isEmpty())
        return LineAdded(after);
    if (after.isEmpty())
        return LineRemoved(before);
    return LineChanged(before, after);
}

RollCall::Outcome RollCall::End(const QDateTime& at, const QString& sede)
{
    Outcome outcome;
    outcome.started = m_started;
    outcome.ended = at;
    outcome.drill = m_drill;
    outcome.sede = sede;
    for (const Person& person : std::as_const(m_people))
        (person.found ? outcome.found : outcome.missing).append(VisitLine::Split(person.line));
    outcome.left = m_left;
    m_running = false;
    m_people.clear();
    m_left.clear();
    return outcome;
}

QString RollCall::Outcome::Title() const
{
    return QStringLiteral("Appello del ") + FormatSettings::DateToStr(started.date());
}

QString RollCall::Outcome::KindText() const
{
    return drill ? QStringLiteral("Esercitazione") : QStringLiteral("Emergenza");
}

QString RollCall::Outcome::Times() const
{
    return QStringLiteral("Iniziato alle %1, terminato alle %2").arg(hhmm(started), hhmm(ended));
}

QString RollCall::Outcome::Counts() const
{
    return QStringLiteral("Rilevati: %1 - Non rilevati: %2 - Totale: %3")
        .arg(found.size())
        .arg(missing.size())
        .arg(found.size() + missing.size());
}

QStringList RollCall::Outcome::Lines() const
{
    QStringList lines{Title() + QStringLiteral(" - ") + KindText(), Times()};
    if (!sede.isEmpty())
        lines.append(QStringLiteral("Sede: ") + sede);
    lines.append(Counts());
    const auto section = [&lines](const QString& heading, const QList<VisitFields>& visits) {
        lines.append(QString());
        lines.append(QStringLiteral("%1: %2").arg(heading).arg(visits.size()));
        for (const VisitFields& visit : visits)
            lines.append(row(visit));
    };
    section(FoundHeading, found);
    section(MissingHeading, missing);
    if (!left.isEmpty())
        section(LeftHeading, left);
    return lines;
}

QString RollCall::FileName(const QDateTime& started)
{
    return QStringLiteral("Appello_del_%1.txt")
        .arg(FormatSettings::DateInFileName(started.date()) +
             started.time().toString(QStringLiteral("_HH_mm")));
}

Result<QString> RollCall::Keep(const Outcome& outcome)
{
    const QString path = ProgramFolder::path() + FileName(outcome.started);
    const QString text = outcome.Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const Result<> written = SafeWrite::Replace(path, TextAppend::Bom + text.toUtf8());
    if (!written)
        return Failure{written.reason()};
    return path;
}
