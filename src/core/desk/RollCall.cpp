/*
 * Runs a roll call over the visits still open and mirrors it in a file, so that it can be taken up
 * again after a restart. Start, SetFound and the line methods change the people in memory and then
 * Save the whole state. Resume reads that file back through Parse, or moves it aside when it is of
 * no use for the day. End turns the state into an Outcome without touching the file; Keep must
 * follow, as it writes the outcome and only then removes the file.
 */
#include "core/desk/RollCall.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"
#include "core/privacy/TextAppend.h"
#include "core/register/OpenVisits.h"
#include "core/text/FormatSettings.h"

#include <QStringDecoder>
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

// Parse compares the saved heading with these words, so changing them makes a roll call saved
// before unreadable.
QString kindText(bool drill)
{
    return drill ? QStringLiteral("Esercitazione") : QStringLiteral("Emergenza");
}

QString titleOf(bool drill)
{
    return QStringLiteral("Appello - ") + kindText(drill);
}

const QString HeadingStart = QStringLiteral("Appello iniziato il ");
// The marks begin the lines of the saved file. Parse cuts the first two by the length of Found, so
// those must stay equally long.
const QString Found = QStringLiteral("[X] ");
const QString LookedFor = QStringLiteral("[ ] ");
const QString Left = QStringLiteral("[U] ");

} // namespace

QString RollCall::Path()
{
    return ProgramFolder::path() + QStringLiteral("Appello_in_corso.txt");
}

QByteArray RollCall::Format() const
{
    QStringList lines{HeadingStart + FormatSettings::DateTimeToStr(m_started) +
                      QStringLiteral(" - ") + kindText(m_drill)};
    // The register's line is written as it stands, because Find compares whole lines and must
    // still match them after a resume.
    for (const Person& person : m_people)
        lines.append((person.found ? Found : LookedFor) + person.line);
    for (const VisitFields& visit : m_left)
        lines.append(Left + VisitLine::Compose(visit));
    return TextAppend::Bom + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool RollCall::Parse(const QByteArray& bytes)
{
    if (!bytes.startsWith(TextAppend::Bom))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(3));
    // Format ends every line with CR LF, so a text without one at its end was cut short.
    if (decoder.hasError() || !text.endsWith(QStringLiteral("\r\n")))
        return false;
    // The last line end is taken off first; otherwise the split would give an empty last line,
    // which the loop below refuses.
    QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    const QString heading = lines.takeFirst();
    // Splits the heading at its last " - ": the date and time stand before it, the kind three
    // characters after its start.
    const qsizetype kind = heading.lastIndexOf(QStringLiteral(" - "));
    if (!heading.startsWith(HeadingStart) || kind < 0)
        return false;
    const QDateTime started =
        FormatSettings::StrToDateTime(heading.mid(HeadingStart.size(), kind - HeadingStart.size()));
    const QString kindWritten = heading.mid(kind + 3);
    if (!started.isValid() || (kindWritten != kindText(true) && kindWritten != kindText(false)))
        return false;
    QList<Person> people;
    QList<VisitFields> left;
    for (const QString& line : std::as_const(lines)) {
        if (line.startsWith(Found) || line.startsWith(LookedFor))
            people.append({line.mid(Found.size()), line.startsWith(Found)});
        else if (line.startsWith(Left))
            left.append(VisitLine::Split(line.mid(Left.size())));
        else
            return false;
    }
    // The members are set only once every line has been accepted, so a refused file leaves the
    // object unchanged, and running() tells Resume whether the file was understood.
    m_running = true;
    m_started = started;
    m_drill = kindWritten == kindText(true);
    m_people = std::move(people);
    m_left = std::move(left);
    return true;
}

Result<RollCall::Resumed> RollCall::Resume(const QDate& day)
{
    const QString path = Path();
    const FileAccess::ReadResult file = FileAccess::ReadWhole(path);
    if (file.status == FileAccess::ReadResult::Missing)
        return Resumed{};
    // Read into a separate object, so that a roll call of another day never replaces this one.
    RollCall read;
    if (file.ok() && read.Parse(file.bytes) && read.m_started.date() == day) {
        *this = std::move(read);
        return Resumed{true, {}, {}};
    }
    if (file.ok() && !read.running())
        Log::Failure(QStringLiteral("Cannot read"), path, QStringLiteral("not a roll call"));
    // Not read whole, or a roll call of another day: kept, out of the way of
    // the next one, under a name that gives its day (for one not read, the
    // day it was last written), so that it goes with that day.
    QString aside;
    if (read.running()) {
        // A roll call started on 05/03/2024 at 09:15 becomes
        // Appello_del_05_03_2024_09_15.txt.non_terminato.
        aside = FileName(read.m_started) + QStringLiteral(".non_terminato");
    } else {
        const qint64 writtenNs = FileAccess::StampOf(path).modifiedNs;
        // The stamp is in nanoseconds and is divided down to milliseconds; when there is none, the
        // day asked for stands in.
        const QDate written =
            writtenNs > 0 ? QDateTime::fromMSecsSinceEpoch(writtenNs / 1000000).date() : day;
        aside = QStringLiteral("Appello_in_corso_del_%1.txt.illeggibile")
                    .arg(FormatSettings::DateInFileName(written));
    }
    Result<QString> kept = FileAccess::MoveAsideAs(path, ProgramFolder::path() + aside);
    if (!kept)
        return Failure{kept.reason()};
    // The date is given only for a roll call that could be read; an invalid one means that its day
    // is not known.
    return Resumed{false, std::move(*kept), read.running() ? read.m_started.date() : QDate()};
}

void RollCall::Save()
{
    // Only the step from a good save to a failed one raises the flag, so a disk that keeps failing
    // raises it once, and again only after a save has succeeded in between.
    const bool wasSaved = m_saved.ok();
    m_saved = SafeWrite::Replace(Path(), Format());
    if (wasSaved && !m_saved)
        m_newFailure = true;
}

// Replaces whatever roll call was there: everyone begins as not found, and the file is written at
// once, even with no one in it.
void RollCall::Start(const QStringList& openLines, const QDateTime& at, bool drill)
{
    m_running = true;
    m_drill = drill;
    m_started = at;
    m_people.clear();
    m_left.clear();
    for (const QString& line : openLines)
        m_people.append({line, false});
    Save();
}

void RollCall::SetFound(qsizetype index, bool found)
{
    // A mark that does not change costs no write.
    if (index < 0 || index >= m_people.size() || m_people[index].found == found)
        return;
    m_people[index].found = found;
    Save();
}

qsizetype RollCall::FoundCount() const
{
    return std::count_if(m_people.cbegin(), m_people.cend(),
                         [](const Person& person) { return person.found; });
}

QString RollCall::Heading() const
{
    // The two texts fill %1 and %2 together, then each number takes the lowest place left.
    return QStringLiteral("%1 - iniziato alle %2 - presenti %3 di %4")
        .arg(titleOf(m_drill), hhmm(m_started))
        .arg(FoundCount())
        .arg(m_people.size());
}

// Of two equal lines the first is meant; -1 when there is none.
qsizetype RollCall::Find(const QString& line) const
{
    for (qsizetype i = 0; i < m_people.size(); ++i)
        if (m_people[i].line == line)
            return i;
    return -1;
}

bool RollCall::LineAdded(const QString& line)
{
    // A line that already has its exit concerns nobody inside and changes nothing.
    if (!m_running || !OpenVisits::IsOpen(line))
        return false;
    m_people.append({line, false});
    Save();
    return true;
}

// True when the people of the roll call changed. A line not known here is treated as added, which
// brings in a visit that is open again; one still open keeps its found mark under the new text.
bool RollCall::LineChanged(const QString& old, const QString& line)
{
    if (!m_running)
        return false;
    const qsizetype at = Find(old);
    if (at < 0)
        return LineAdded(line);
    if (OpenVisits::IsOpen(line)) {
        m_people[at].line = line;
        Save();
        return true;
    }
    // Left through the desk before being found: no longer looked for. One
    // found stays among those found.
    if (m_people[at].found)
        return false;
    // The new line is kept rather than the old one, as it is the one that closes the visit.
    m_left.append(VisitLine::Split(line));
    m_people.removeAt(at);
    Save();
    return true;
}

bool RollCall::LineRemoved(const QString& old)
{
    if (!m_running)
        return false;
    const qsizetype at = Find(old);
    if (at < 0)
        return false;
    // A line deleted from the register takes its person out altogether, found or not, without a
    // place among those who left.
    m_people.removeAt(at);
    Save();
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
    // Each person goes to exactly one of the two lists, in roll call order; those who left are
    // kept apart.
    for (const Person& person : std::as_const(m_people))
        (person.found ? outcome.found : outcome.missing).append(VisitLine::Split(person.line));
    outcome.left = m_left;
    // The file stays until the outcome is kept.
    m_running = false;
    m_people.clear();
    m_left.clear();
    return outcome;
}

QString RollCall::Outcome::Title() const
{
    return titleOf(drill);
}

// The day is that of the start, even when the roll call ends after midnight.
QString RollCall::Outcome::Day() const
{
    return QStringLiteral("del ") + FormatSettings::DateToStr(started.date());
}

QString RollCall::Outcome::KindText() const
{
    return kindText(drill);
}

QString RollCall::Outcome::Times() const
{
    return QStringLiteral("Iniziato alle %1, terminato alle %2").arg(hhmm(started), hhmm(ended));
}

QString RollCall::Outcome::Counts() const
{
    // Those who left are not in the total: 12 found, 3 missing and 2 gone give "Totale: 15".
    return QStringLiteral("Rilevati: %1 - Non rilevati: %2 - Totale: %3")
        .arg(found.size())
        .arg(missing.size())
        .arg(found.size() + missing.size());
}

QStringList RollCall::Outcome::Lines() const
{
    QStringList lines{QStringLiteral("Appello ") + Day() + QStringLiteral(" - ") + KindText(),
                      Times()};
    if (!sede.isEmpty())
        lines.append(QStringLiteral("Sede: ") + sede);
    lines.append(Counts());
    // Each section is a blank line, its heading with the count, then a row for each visit.
    const auto section = [&lines](const QString& heading, const QList<VisitFields>& visits) {
        lines.append(QString());
        lines.append(QStringLiteral("%1: %2").arg(heading).arg(visits.size()));
        for (const VisitFields& visit : visits)
            lines.append(row(visit));
    };
    section(FoundHeading, found);
    section(MissingHeading, missing);
    // The first two sections appear even when empty, with a count of 0; this one only when someone
    // left.
    if (!left.isEmpty())
        section(LeftHeading, left);
    return lines;
}

QString RollCall::FileName(const QDateTime& started)
{
    // The hour and minute keep the roll calls of one day in separate files.
    return QStringLiteral("Appello_del_%1.txt")
        .arg(FormatSettings::DateInFileName(started.date()) +
             started.time().toString(QStringLiteral("_HH_mm")));
}

Result<QString> RollCall::Keep(const Outcome& outcome)
{
    const QString path = ProgramFolder::path() + FileName(outcome.started);
    const QString text = outcome.Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const Result<> written = SafeWrite::Replace(path, TextAppend::Bom + text.toUtf8());
    // The file of the running roll call is still there after a failed write, so Resume can bring
    // it back on the same day.
    if (!written)
        return Failure{written.reason()};
    // The roll call is over once its outcome is on the disk; a file left
    // behind would only bring it back (the removal logs its failure).
    (void)FileAccess::Remove(Path());
    return path;
}
