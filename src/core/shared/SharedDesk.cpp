/*
 * Carries a change from its draft to the disk, the merged day and the send queue, and takes the
 * server's news back in. Start must succeed before changes are recorded, since it restores the
 * numbering and clock that Record goes on from. Record and Received both end in Append and then
 * SharedDay::Take, so the merged lines follow the side file. The queue m_unsent shrinks in Sent,
 * and the state file is written through Keep when the server or a removal changes what must be
 * remembered.
 */
#include "core/shared/SharedDesk.h"

#include "core/io/Clock.h"
#include "core/io/FileAccess.h"
#include "core/io/FileKinds.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"
#include "core/privacy/ChangeLog.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "core/shared/ChangeFile.h"
#include "core/shared/SharedDay.h"

#include <QDir>
#include <QSet>

namespace {

SharedDesk* active = nullptr;

qint64 nowMs()
{
    return Clock::nowMs();
}

} // namespace

SharedDesk::SharedDesk(QString desk, QObject* parent) : QObject(parent), m_desk(std::move(desk))
{
    active = this;
}

SharedDesk::~SharedDesk()
{
    // A desk built later may have taken over the pointer; the older one's end must then leave the
    // newer one's provider and log name alone.
    if (active == this) {
        active = nullptr;
        LineShare::SetProvider({});
        ChangeLog::SetDesk({});
    }
}

SharedDesk* SharedDesk::Active()
{
    return active;
}

Result<> SharedDesk::Start()
{
    Result<DeskState> state = DeskState::Read();
    if (!state)
        return Failure{state.reason()};
    m_state = *state;
    m_offlineSince = Clock::now();
    // Runs before the provider is set, so the highest number used is known before a register can
    // ask for its share and record through it.
    if (Result<> collected = CollectUnsent(); !collected)
        return collected;
    ChangeLog::SetDesk(m_desk);
    // The provider captures this object, which is why the destructor replaces it with an empty
    // one. Paths that are not day files get null.
    LineShare::SetProvider([this](const QString& path) -> LineShare* {
        const FileKinds::Found found = FileKinds::Of(QFileInfo(path).fileName());
        if (!found.kind || found.kind->id != FileKinds::Id::DayFile)
            return nullptr;
        return Day(found.day);
    });
    return {};
}

// This desk's changes that the server may lack are in the days from the last
// one it acknowledged on.
Result<> SharedDesk::CollectUnsent()
{
    m_unsent.clear();
    const QDir folder(ProgramFolder::path());
    const QStringList names =
        folder.entryList({QStringLiteral("*.condiviso")}, QDir::Files | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const FileKinds::Found found = FileKinds::Of(name);
        if (!found.kind || found.kind->id != FileKinds::Id::SharedChanges)
            continue;
        if (m_state.sentDay.isValid() && found.day < m_state.sentDay)
            continue;
        SharedDay* day = Day(found.day);
        if (!day)
            return Failure{QStringLiteral("cannot read %1").arg(name)};
        for (const Change& change : day->changes()) {
            if (change.desk != m_desk)
                continue;
            // Record does not write the state file, so after a restart the side files may be ahead
            // of it. With 40 remembered and 43 found in a day, the next change is 44; reusing 41
            // would give two changes the same identity. Acknowledged changes count here too, hence
            // the maximum is taken before the test on sent.
            m_state.sequence = qMax(m_state.sequence, change.sequence);
            m_state.clock = qMax(m_state.clock, change.clock);
            if (change.sequence > m_state.sent)
                m_unsent.insert(change.sequence, {found.day, change});
        }
    }
    return {};
}

SharedDay* SharedDesk::Day(const QDate& day)
{
    if (SharedDay* known = m_days.value(day))
        return known;
    const QString path = ChangeFile::PathFor(day);
    // Asked apart from the read, because a missing file and an empty one both give no changes, yet
    // only the missing one means the day's lines are still to be adopted.
    const bool exists = FileAccess::KindOf(path) != FileAccess::Kind::Missing;
    const Result<QList<Change>> changes = ChangeFile::Read(path);
    // The failure is not cached, so the next call tries the file again.
    if (!changes)
        return nullptr;
    auto* shared = new SharedDay(*this, day, *changes, exists);
    m_days.insert(day, shared);
    return shared;
}

// The day's side file stays open for the next change, as the recovery journal
// does: one write and one sync a change. Any failure closes it, and the next
// change goes through the whole append, which ends a torn line first.
Result<> SharedDesk::Append(const QDate& day, const QList<Change>& changes)
{
    // Changes left over from a failed write go first, so the file keeps the order in which they
    // were made.
    const QList<Change> all = m_unwritten.value(day) + changes;
    if (m_appending.isOpen() && m_appendDay == day) {
        QByteArray bytes;
        for (const Change& change : all)
            bytes += ChangeFile::Line(change);
        // Closed at the first write that fails, the file ends where the
        // last one did.
        if (FileAccess::WriteAllAndSync(m_appending, bytes, m_appendSize,
                                        FileAccess::Past::Nothing)) {
            m_appendSize += bytes.size();
            m_unwritten.remove(day);
            return {};
        }
        m_appending = {};
    }
    const QString path = ChangeFile::PathFor(day);
    Result<> written = ChangeFile::Append(path, all);
    if (!written)
        return written;
    m_unwritten.remove(day);
    FileAccess::Stamp stamp;
    Result<FileSystem::File> file =
        FileAccess::OpenRegular(path, FileSystem::Open::WriteOrCreate, &stamp);
    // Failing to reopen does not fail the append, whose bytes are already written: the next change
    // just takes the longer way again.
    if (file) {
        m_appending = std::move(*file);
        m_appendDay = day;
        m_appendSize = stamp.size;
    }
    return {};
}

Result<QList<Change>> SharedDesk::Record(const QDate& day, QList<Change> drafts)
{
    SharedDay* shared = Day(day);
    if (!shared)
        return Failure{
            QStringLiteral("the changes of %1 cannot be read").arg(ChangeFile::PathFor(day))};
    // With the last number at 7, two drafts become 8 and 9. An entry numbered 8 also names its
    // visit 8; the other kinds keep the visit their draft refers to.
    for (Change& change : drafts) {
        change.desk = m_desk;
        change.sequence = ++m_state.sequence;
        m_state.clock = HlcClock::Next(m_state.clock, nowMs());
        change.clock = m_state.clock;
        if (change.kind == Change::Kind::Entry) {
            change.visitDesk = m_desk;
            change.visitSequence = change.sequence;
        }
        m_unsent.insert(change.sequence, {day, change});
    }
    Result<> written = Append(day, drafts);
    // The changes still count in memory and are still queued for sending; the caller gets the
    // reason, and the day's next append writes them first.
    if (!written)
        m_unwritten[day] += drafts;
    Log(day, shared->Take(drafts));
    emit unsent();
    emit statusChanged();
    if (!written)
        return Failure{written.reason()};
    return drafts;
}

QList<SharedDesk::Dated> SharedDesk::Unsent() const
{
    return m_unsent.values();
}

qsizetype SharedDesk::UnsentCount() const
{
    return m_unsent.size();
}

void SharedDesk::Connected(qint64 serverSequence, qint64 serverPosition)
{
    m_online = true;
    // A desk whose folder was lost goes on after the numbers the server has.
    m_state.sequence = qMax(m_state.sequence, serverSequence);
    // A server restored from an older copy: what it lost is sent again, and
    // everything it has is taken in again, each change once.
    if (serverSequence < m_state.sent) {
        // With 50 acknowledged and the server now at 30, sent drops to 30 and the invalid day
        // makes the collection read every side file, queueing 31 onwards again.
        qCWarning(lcAccolix).noquote() << "The server lacks changes it acknowledged, after"
                                       << serverSequence << "- sending them again";
        m_state.sent = serverSequence;
        m_state.sentDay = {};
        if (Result<> collected = CollectUnsent(); !collected)
            qCWarning(lcAccolix).noquote()
                << "Changes to send again not read:" << collected.reason();
    }
    if (serverPosition < m_state.position)
        m_state.position = 0;
    Sent(serverSequence, {});
}

void SharedDesk::Sent(qint64 sequence, const QList<QDate>& removals)
{
    // The map is sorted by sequence, so acknowledged changes are at its front: of 5, 6 and 8, an
    // acknowledgement of 6 leaves 8.
    while (!m_unsent.isEmpty() && m_unsent.firstKey() <= sequence) {
        m_state.sentDay = m_unsent.first().day;
        m_unsent.erase(m_unsent.begin());
    }
    m_state.sent = qMax(m_state.sent, sequence);
    for (const QDate& day : removals)
        m_state.removals.removeAll(day);
    Keep();
    emit statusChanged();
}

void SharedDesk::Received(const QList<Dated>& changes, qint64 position)
{
    QList<QDate> days;
    QHash<QDate, QList<Change>> byDay;
    for (const Dated& dated : changes) {
        if (!byDay.contains(dated.day))
            days.append(dated.day);
        byDay[dated.day].append(dated.change);
    }
    bool whole = true;
    for (const QDate& day : std::as_const(days)) {
        SharedDay* shared = Day(day);
        if (!shared) {
            whole = false;
            continue;
        }
        QList<Change> fresh;
        // Has knows only changes already taken into the day, so a change repeated within this
        // batch must be caught here.
        QSet<std::pair<QString, qint64>> taken;
        for (const Change& change : std::as_const(byDay[day]))
            if (!shared->Has(change) && !taken.contains({change.desk, change.sequence})) {
                taken.insert({change.desk, change.sequence});
                fresh.append(change);
            }
        if (fresh.isEmpty())
            continue;
        // Not on the disk, not taken: the same changes come again.
        if (Result<> written = Append(day, fresh); !written) {
            qCWarning(lcAccolix).noquote() << "Changes received not kept:" << written.reason();
            whole = false;
            continue;
        }
        for (const Change& change : std::as_const(fresh))
            m_state.clock = HlcClock::Received(m_state.clock, change.clock, nowMs());
        // Taken before WriteDay, which writes the lines this merge produces.
        Log(day, shared->Take(fresh));
        if (shared->Followed())
            emit shared->received();
        else
            WriteDay(*shared);
    }
    // One day that failed holds the position back for the whole batch. When it comes again, the
    // days that succeeded drop their changes as known.
    if (whole && position > m_state.position) {
        m_state.position = position;
        Keep();
    }
}

// A day no window holds: its file is what the desks made of it, once the
// lines it had before the day was shared are adopted. A file that cannot be
// read whole is left as it is.
void SharedDesk::WriteDay(SharedDay& day)
{
    const QString path = VisitLine::DayFilePath(day.day());
    const DayFile::Content file = DayFile::Load(path);
    if (file.exists() && !(file.read() && file.whole)) {
        qCWarning(lcAccolix).noquote()
            << "Changes received not written to a day file that cannot be read whole:" << path;
        return;
    }
    // Adoption comes before the lines are compared or written; if it fails, the day file is left
    // untouched.
    if (Result<> adopted = day.Adopt(file.lines); !adopted)
        return;
    if (file.read() && file.lines == day.Lines())
        return;
    if (Result<> saved = DayFile::Write(path, day.Lines()); !saved)
        qCWarning(lcAccolix).noquote()
            << "The day file of changes received not written:" << saved.reason();
}

void SharedDesk::Disconnected()
{
    // A repeated call keeps the time when the connection was first lost.
    if (!m_online)
        return;
    m_online = false;
    m_offlineSince = Clock::now();
    emit statusChanged();
}

void SharedDesk::DayRemoved(const QDate& day)
{
    if (!m_state.removals.contains(day))
        m_state.removals.append(day);
    for (auto it = m_unsent.begin(); it != m_unsent.end();)
        it = it->day == day ? m_unsent.erase(it) : std::next(it);
    m_unwritten.remove(day);
    // The open handle belongs to the removed day, so a later change must not be appended through
    // it.
    if (m_appendDay == day)
        m_appending = {};
    // Pointers obtained earlier from Day for this date are invalid from here on.
    delete m_days.take(day);
    Keep();
    emit unsent();
    emit statusChanged();
}

QString SharedDesk::StatusText() const
{
    if (m_online)
        return QStringLiteral("In rete");
    return QStringLiteral("Fuori rete dalle %1 - %2 da inviare")
        .arg(m_offlineSince.toString(QStringLiteral("HH:mm")))
        .arg(UnsentCount());
}

void SharedDesk::Keep()
{
    if (Result<> kept = m_state.Write(); !kept)
        qCWarning(lcAccolix).noquote()
            << "The shared register's state not written:" << kept.reason();
}

void SharedDesk::Log(const QDate& day, const QList<Merge::Lost>& lost)
{
    for (const Merge::Lost& l : lost) {
        ChangeLog::Event event{Clock::now(), ChangeLog::Kind::EditReplaced, day, l.loser.value,
                               l.winner.value};
        event.desk = l.loser.desk;
        // Done is reached only after a successful append. A failure here is a warning and does not
        // undo the merge.
        if (Result<> logged = ChangeLog::Append(event); !logged || !ChangeLog::Done(Clock::now()))
            qCWarning(lcAccolix).noquote() << "An edit replaced by another desk's not logged";
    }
}
