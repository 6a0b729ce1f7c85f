#include "core/register/TodayRegister.h"

#include "core/io/FileKinds.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"
#include "core/register/DayFile.h"
#include "core/register/OpenVisits.h"
#include "core/register/VisitLine.h"
#include "core/text/Checksum.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <utility>

namespace {

constexpr qint64 SmallestCompaction = 4096;

Journal::Base baseOf(const DayFile::Content& file)
{
    if (!file.exists())
        return {};
    return {true, file.size, file.checksum};
}

// A shared day's lines and keys are compared with the shared day's own at
// every change: an equal one is made to share the shared day's text, so that
// the next comparison reads no text.
bool sameText(QString& mine, const QString& theirs)
{
    if (mine.constData() == theirs.constData() && mine.size() == theirs.size())
        return true;
    if (mine != theirs)
        return false;
    mine = theirs;
    return true;
}

QString suffixFor(TodayRegister::Kept::Why why)
{
    return why == TodayRegister::Kept::Outside ? QStringLiteral(".esterno")
                                               : QStringLiteral(".illeggibile");
}

} // namespace

// A file that could not be moved is remembered and moved before anything
// replaces it.
Result<> TodayRegister::KeepAside(Kept::Why why, QList<Kept>* kept)
{
    const Result<QString> moved = FileAccess::MoveAside(m_path, suffixFor(why));
    if (!moved) {
        m_mustKeep = true;
        m_mustKeepWhy = why;
        return Failure{moved.reason()};
    }
    m_mustKeep = false;
    if (kept)
        kept->append({why, *moved});
    return {};
}

// A damaged or unreadable journal is moved out of the way unchanged; until
// that succeeds, nothing may be written in its place.
Result<> TodayRegister::KeepJournalAside(const QString& suffix, QString* kept)
{
    const Result<QString> moved = FileAccess::MoveAside(m_journal.path(), suffix);
    m_journalToKeep = moved ? QString() : suffix;
    if (kept)
        *kept = moved ? *moved : m_journal.path();
    if (!moved)
        return Failure{moved.reason()};
    return {};
}

TodayRegister::Loaded TodayRegister::Load(const QString& dayFilePath)
{
    Unshare();
    Loaded out = LoadFile(dayFilePath);
    if (LineShare* share = LineShare::For(dayFilePath))
        Share(share);
    return out;
}

void TodayRegister::Share(LineShare* share)
{
    if (Result<> adopted = share->Adopt(m_lines); !adopted)
        emit unrecorded();
    m_share = share;
    m_received = connect(share, &LineShare::received, this, &TodayRegister::Received);
    // Sharing stopped: the lines stay as they are, the journal records again.
    m_gone = connect(share, &QObject::destroyed, this, [this] {
        m_share = nullptr;
        m_keys.clear();
        m_journalBehind = true;
    });
    m_keys = share->Keys();
    if (share->Lines() != m_lines) {
        m_changed = true;
        SetLines(share->Lines());
    }
}

void TodayRegister::Unshare()
{
    disconnect(m_received);
    disconnect(m_gone);
    m_share = nullptr;
    m_keys.clear();
}

// What other desks changed reaches the day file at once, so that the desks'
// files are the same.
void TodayRegister::Received()
{
    QHash<QString, QString> before;
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        before.insert(m_keys[i], m_lines[i]);
    FollowShare();
    // The roll call and the expected visitors follow the other desks' entries
    // and exits as they follow this desk's.
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString old = before.take(m_keys[i]);
        if (old != m_lines[i])
            emit lineTexts(old, m_lines[i]);
    }
    for (auto gone = before.cbegin(); gone != before.cend(); ++gone)
        emit lineTexts(gone.value(), {});
    if (m_changed)
        if (Result<> saved = Save(); !saved)
            qCWarning(lcAccolix).noquote()
                << "The changes received could not be saved:" << saved.reason();
}

void TodayRegister::FollowShare()
{
    const QStringList& to = m_share->Lines();
    const QStringList& toKeys = m_share->Keys();
    // Most changes leave every line in its place and may add some at the end:
    // no set of the keys is needed for them.
    qsizetype same = 0;
    while (same < m_keys.size() && same < toKeys.size() && sameText(m_keys[same], toKeys[same]))
        ++same;
    if (same == m_keys.size()) {
        for (qsizetype j = 0; j < same; ++j)
            if (!sameText(m_lines[j], to[j])) {
                m_changed = true;
                const QString old = std::exchange(m_lines[j], to[j]);
                m_open += OpenVisits::IsOpen(to[j]) - OpenVisits::IsOpen(old);
                emit lineChanged(int(j));
            }
        for (qsizetype j = same; j < toKeys.size(); ++j)
            InsertLine(int(j), toKeys[j], to[j]);
        return;
    }
    const QSet<QString> wanted(toKeys.cbegin(), toKeys.cend());
    for (int i = int(m_keys.size()) - 1; i >= 0; --i)
        if (!wanted.contains(m_keys[i]))
            TakeLine(i);
    for (int j = 0; j < int(to.size()); ++j) {
        if (j < m_keys.size() && sameText(m_keys[j], toKeys[j])) {
            if (!sameText(m_lines[j], to[j])) {
                m_changed = true;
                const QString old = std::exchange(m_lines[j], to[j]);
                m_open += OpenVisits::IsOpen(to[j]) - OpenVisits::IsOpen(old);
                emit lineChanged(j);
            }
            continue;
        }
        // A visit whose place changed is taken out and put back in it.
        if (const qsizetype at = m_keys.indexOf(toKeys[j], j); at >= 0)
            TakeLine(int(at));
        InsertLine(j, toKeys[j], to[j]);
    }
    while (m_lines.size() > to.size())
        TakeLine(int(m_lines.size()) - 1);
}

void TodayRegister::InsertLine(int index, const QString& key, const QString& line)
{
    m_changed = true;
    emit aboutToAddLine(index);
    m_lines.insert(index, line);
    m_keys.insert(index, key);
    m_open += OpenVisits::IsOpen(line);
    emit lineAdded(index);
}

void TodayRegister::TakeLine(int index)
{
    m_changed = true;
    emit aboutToRemoveLine(index);
    const QString old = m_lines.takeAt(index);
    m_keys.removeAt(index);
    m_open -= OpenVisits::IsOpen(old);
    emit lineRemoved(index);
}

TodayRegister::Loaded TodayRegister::LoadFile(const QString& dayFilePath)
{
    m_path = dayFilePath;
    m_journal.setPath(Journal::PathFor(dayFilePath));
    m_mustKeep = false;
    m_journalBehind = false;
    m_journalToKeep.clear();
    m_changed = false;
    Loaded out;

    Journal::Content journal = Journal::Read(m_journal.path());
    if (journal.status == Journal::Content::Unusable) {
        // Not ours to read, and maybe someone's data: kept, never removed,
        // and nothing written in its place until it is moved.
        (void)KeepJournalAside(QStringLiteral(".illeggibile"), nullptr);
        journal = {};
    } else if (journal.status == Journal::Content::Empty) {
        // Nothing was ever recorded in it; one left there is replaced.
        (void)m_journal.Remove();
        journal = {};
    }
    DayFile::Content day = DayFile::Load(dayFilePath);
    const Journal::Base current = baseOf(day);
    const bool dayWhole = day.read() && day.whole;

    if (journal.damaged) {
        (void)KeepJournalAside(QStringLiteral(".danneggiato"), &out.damagedJournal);
        // Without its header, the journal is taken to go with the day file
        // that stands there, if that can be read.
        if (journal.changes.isEmpty() && !journal.hasSnapshot)
            journal = {};
        else if (!journal.hasBase)
            journal.base = dayWhole ? current : Journal::Base{};
    }

    if (journal.status == Journal::Content::Read && journal.committed && dayWhole &&
        current == journal.saved) {
        // The last save went through; only its journal was left behind, and
        // its mark keeps it from being applied again should it stay.
        if (!journal.damaged)
            (void)m_journal.Remove();
        journal = {};
    }

    if (journal.status == Journal::Content::Read) {
        const bool sameDay = current == journal.base && (!day.exists() || dayWhole);
        // Without a copy of its own, the journal applies to the day file it
        // was started from, or to what stands there now if that changed.
        SetLines(Journal::Replay(journal, day.lines));
        out.read = true;
        out.recovered = true;
        m_changed = true;
        m_base = journal.base;
        if (!sameDay && day.exists()) {
            (void)KeepAside(dayWhole ? Kept::Outside : Kept::Unread, &out.kept);
            m_base = {};
        }
        m_stamp = FileAccess::StampOf(dayFilePath);
        if (journal.damaged || !sameDay) {
            if (!m_journalToKeep.isEmpty() || !m_journal.Compact(m_base, m_lines))
                m_journalBehind = true;
        } else {
            m_journal.Continue(journal.validSize);
        }
        m_compactAt = m_journal.size() + qMax(SmallestCompaction, m_journal.size());
        return out;
    }

    m_base = current;
    m_stamp = day.stamp;
    out.read = day.read();
    SetLines(std::move(day.lines));
    if (day.exists() && !dayWhole) {
        (void)KeepAside(Kept::Unread, &out.kept);
        m_base = {};
        m_stamp = FileAccess::StampOf(dayFilePath);
    }
    m_compactAt = qMax(SmallestCompaction, day.size);
    return out;
}

void TodayRegister::SetLines(QStringList lines)
{
    emit aboutToReset();
    m_lines = std::move(lines);
    m_open = OpenVisits::Count(m_lines);
    emit reset();
}

void TodayRegister::Clear()
{
    Unshare();
    SetLines({});
}

QList<qsizetype> TodayRegister::openRows() const
{
    return OpenVisits::Rows(m_lines);
}

// The record first, then the lines and the windows: what they show as done
// is on the disk, or the operator has been told that it is not.
Result<> TodayRegister::Add(const QString& line)
{
    if (m_share) {
        Result<> recorded = m_share->Added(line);
        m_changed = true;
        if (!recorded)
            emit unrecorded();
        FollowShare();
        emit lineTexts({}, line);
        return recorded;
    }
    Result<> recorded = Record({Journal::Change::Append, -1, line, {}});
    const int index = int(m_lines.size());
    emit aboutToAddLine(index);
    m_lines.append(line);
    m_open += OpenVisits::IsOpen(line);
    emit lineAdded(index);
    emit lineTexts({}, line);
    return recorded;
}

Result<> TodayRegister::SetLine(int index, const QString& line)
{
    if (m_share) {
        const QString old = m_lines[index];
        Result<> recorded = m_share->Changed(index, old, line);
        m_changed = true;
        if (!recorded)
            emit unrecorded();
        FollowShare();
        emit lineTexts(old, line);
        return recorded;
    }
    Result<> recorded = Record({Journal::Change::Replace, index, line, m_lines[index]});
    const QString old = std::exchange(m_lines[index], line);
    m_open += OpenVisits::IsOpen(line) - OpenVisits::IsOpen(old);
    emit lineChanged(index);
    emit lineTexts(old, line);
    return recorded;
}

Result<> TodayRegister::Remove(int index)
{
    if (m_share) {
        const QString old = m_lines[index];
        Result<> recorded = m_share->Removed(index);
        m_changed = true;
        if (!recorded)
            emit unrecorded();
        FollowShare();
        emit lineTexts(old, {});
        return recorded;
    }
    Result<> recorded = Record({Journal::Change::Remove, index, {}, m_lines[index]});
    emit aboutToRemoveLine(index);
    const QString old = m_lines.takeAt(index);
    m_open -= OpenVisits::IsOpen(old);
    emit lineRemoved(index);
    emit lineTexts(old, {});
    return recorded;
}

Result<> TodayRegister::Record(const Journal::Change& change)
{
    m_changed = true;
    Result<> written = WriteRecord(change);
    if (!written) {
        // Whatever failed, the next record is a whole copy, so that this
        // change is in it.
        m_journalBehind = true;
        emit unrecorded();
    }
    return written;
}

Result<> TodayRegister::WriteRecord(const Journal::Change& change)
{
    if (!m_journalToKeep.isEmpty())
        if (Result<> kept = KeepJournalAside(m_journalToKeep, nullptr); !kept)
            return kept;
    if (m_journalBehind || (m_journal.started() && m_journal.size() > m_compactAt)) {
        if (Result<> compacted = m_journal.Compact(m_base, Journal::Apply(m_lines, {change}));
            !compacted)
            return compacted;
        m_journalBehind = false;
        m_compactAt = m_journal.size() * 2 + SmallestCompaction;
        return {};
    }
    if (!m_journal.started()) {
        if (Result<> started = m_journal.Start(m_base); !started)
            return started;
        m_compactAt += m_journal.size();
    }
    return m_journal.Record(change);
}

Result<> TodayRegister::Save(QList<Kept>* kept)
{
    if (m_mustKeep) {
        if (Result<> moved = KeepAside(m_mustKeepWhy, kept); !moved)
            return moved;
    } else {
        const FileAccess::Stamp now = FileAccess::StampOf(m_path);
        if (now.kind != FileAccess::Kind::Missing && now != m_stamp) {
            qCInfo(lcAccolix).noquote() << "Changed by another program while open:" << m_path;
            if (Result<> moved = KeepAside(Kept::Outside, kept); !moved)
                return moved;
        }
    }
    const QByteArray bytes = DayFile::Format(m_lines);
    const Journal::Base saved{true, bytes.size(), Checksum::Of(bytes)};
    // Should the journal outlive the save, it must not be applied twice.
    if (m_journal.started())
        if (Result<> committed = m_journal.Commit(saved); !committed)
            return committed;
    if (Result<> written = SafeWrite::Replace(m_path, bytes); !written)
        return written;
    // Committed: a journal that stays is never applied again.
    if (m_journalToKeep.isEmpty())
        (void)m_journal.Remove();
    m_base = saved;
    m_stamp = FileAccess::StampOf(m_path);
    m_journalBehind = false;
    m_changed = false;
    return {};
}

QList<TodayRegister::Damaged> TodayRegister::StartUp(const QDate& today)
{
    RemoveStrayTemporaries();
    return RestoreOtherDays(today);
}

void TodayRegister::RemoveStrayTemporaries()
{
    FileKinds::RemoveStrayTemporaries(ProgramFolder::path());
}

QList<TodayRegister::Damaged> TodayRegister::RestoreOtherDays(const QDate& today)
{
    const QDir folder(ProgramFolder::path());
    const QStringList found =
        folder.entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::System);
    QList<Damaged> damaged;
    for (const QString& file : found) {
        const FileKinds::Found journal = FileKinds::Of(file);
        if (!journal.kind || journal.kind->id != FileKinds::Id::Journal || journal.day == today)
            continue;
        const QDate day = journal.day;
        TodayRegister other;
        const Loaded loaded = other.Load(VisitLine::DayFilePath(day));
        for (const Kept& kept : loaded.kept)
            qCInfo(lcAccolix).noquote() << "Kept aside at start-up:" << kept.path;
        if (!loaded.damagedJournal.isEmpty())
            damaged.append({day, loaded.damagedJournal});
        if (loaded.recovered && other.Save())
            qCInfo(lcAccolix).noquote() << "Restored from its recovery file:" << other.path();
    }
    return damaged;
}
