/*
 * Keeps a recovery file beside a day file: a header with the day file's state, then records of
 * changes, each with its own length and checksum. Start and Compact write the file anew, Record
 * and Commit add to its end, and Read with Replay rebuilds the lines. The end is tracked in m_size
 * and not asked of the disk, so Start, Compact or Continue must come before the first record. Read
 * tells a torn end, which it ignores, from damage in the middle, which it reports.
 */
#include "core/register/Journal.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"
#include "core/io/SafeWrite.h"
#include "core/text/Checksum.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char Magic[] = "ACXJRNL1";
// The array also holds a closing zero, which is not part of the file.
constexpr qsizetype MagicSize = 8;
// A record: payload length (4 bytes), checksum of the payload (8), payload.
constexpr qsizetype RecordHead = 12;

// The first byte of a payload. It shares its range of values with Journal::Change's kinds, so a
// new one must differ from those; the switch in knownKind does not compile with two alike.
enum Kind : char { Header = 'H', Snapshot = 'S', Committed = 'C' };

// Builds one payload, integers little-endian, and record() puts the length and checksum in front.
// The order of the calls is the format: Reader has to ask for the same fields in the same order.
class Writer
{
public:
    explicit Writer(char kind) { m_bytes.append(kind); }
    Writer& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    Writer& u64(quint64 v)
    {
        char b[8];
        qToLittleEndian(v, b);
        m_bytes.append(b, 8);
        return *this;
    }
    Writer& text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        // The length counts UTF-8 bytes, not characters: a single "è" is written with length 2.
        u32(quint32(utf8.size()));
        m_bytes.append(utf8);
        return *this;
    }
    Writer& base(const Journal::Base& b)
    {
        m_bytes.append(char(b.exists ? 1 : 0));
        return u64(quint64(b.size)).u64(b.checksum);
    }
    QByteArray record() const
    {
        // Bytes 0 to 3 hold the length and 4 to 11 the checksum, which covers the payload but not
        // the length.
        QByteArray r(RecordHead, Qt::Uninitialized);
        qToLittleEndian(quint32(m_bytes.size()), r.data());
        qToLittleEndian(Checksum::Of(m_bytes), r.data() + 4);
        return r + m_bytes;
    }

private:
    QByteArray m_bytes;
};

// Reads the fields of one payload. The first read that does not fit clears m_ok for good, and
// later reads give zero or empty, so a caller can read all the fields and check ok() once.
// Checking atEnd() too catches a payload longer than its fields.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    char kind() { return take(1) ? m_bytes[m_at - 1] : '\0'; }
    quint32 u32() { return take(4) ? qFromLittleEndian<quint32>(m_bytes.data() + m_at - 4) : 0; }
    quint64 u64() { return take(8) ? qFromLittleEndian<quint64>(m_bytes.data() + m_at - 8) : 0; }
    QString text()
    {
        const quint32 n = u32();
        if (!take(n))
            return {};
        return QString::fromUtf8(m_bytes.sliced(m_at - n, n));
    }
    Journal::Base base()
    {
        Journal::Base b;
        b.exists = take(1) && m_bytes[m_at - 1] != 0;
        b.size = qint64(u64());
        b.checksum = u64();
        return b;
    }

private:
    bool take(quint64 n)
    {
        // Compared as unsigned 64-bit numbers against what is left, not by adding n to m_at, so a
        // huge length cannot overflow, and m_at stays within the bytes.
        if (!m_ok || n > quint64(m_bytes.size() - m_at)) {
            m_ok = false;
            return false;
        }
        m_at += qsizetype(n);
        return true;
    }
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

QByteArray headerBytes(const Journal::Base& base)
{
    // The mark takes 8 bytes and the record 12 + 1 + 17, so a journal without changes is 38 bytes
    // long.
    return QByteArray(Magic, MagicSize) + Writer(Header).base(base).record();
}

} // namespace

QString Journal::PathFor(const QString& dayFilePath)
{
    return dayFilePath + QStringLiteral(".recovery");
}

namespace {

bool knownKind(char kind)
{
    switch (kind) {
    case Header:
    case Snapshot:
    case Committed:
    case Journal::Change::Append:
    case Journal::Change::Replace:
    case Journal::Change::Remove:
        return true;
    default:
        return false;
    }
}

// The payload of the record that starts at `at`, when its length fits, its
// checksum holds and its kind is known; empty otherwise.
QByteArrayView soundRecord(QByteArrayView bytes, qsizetype at)
{
    if (at < 0 || bytes.size() - at < RecordHead + 1)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(bytes.data() + at);
    if (length == 0 || quint64(length) > quint64(bytes.size() - at - RecordHead))
        return {};
    const QByteArrayView payload = bytes.sliced(at + RecordHead, length);
    // The kind is tested before the checksum because nextSoundRecord calls this at one byte after
    // another, and a single comparison spares it from summing most of the false starts.
    if (!knownKind(payload[0]))
        return {};
    if (Checksum::Of(payload) != qFromLittleEndian<quint64>(bytes.data() + at + 4))
        return {};
    return payload;
}

// The start of the next sound record after `at`; -1 when none follows, which
// makes what stands from `at` on a torn tail.
qsizetype nextSoundRecord(QByteArrayView bytes, qsizetype at)
{
    // Goes on byte by byte, as the length of a damaged record cannot tell where the next one
    // starts.
    for (qsizetype p = at + 1; p + RecordHead < bytes.size(); ++p)
        if (!soundRecord(bytes, p).isEmpty())
            return p;
    return -1;
}

} // namespace

Journal::Content Journal::Read(const QString& path)
{
    Content content;
    const FileAccess::ReadResult file = FileAccess::ReadWhole(path);
    if (file.status == FileAccess::ReadResult::Missing)
        return content;
    if (!file.ok()) {
        content.status = Content::Unusable;
        content.error = file.error;
        return content;
    }
    const QByteArrayView bytes(file.bytes);
    if (bytes.isEmpty()) {
        content.status = Content::Empty;
        return content;
    }
    content.status = Content::Read;
    qsizetype at = 0;
    // Without the mark the search starts at byte 0, so sound records can still be recovered, but
    // the file counts as damaged.
    if (bytes.startsWith(QByteArrayView(Magic, MagicSize)))
        at = MagicSize;
    else
        content.damaged = true;
    // Set once a record has been applied; from then on a header is refused, so the base cannot
    // change halfway through.
    bool any = false;
    while (at < bytes.size()) {
        const QByteArrayView payload = soundRecord(bytes, at);
        bool applied = false;
        if (!payload.isEmpty()) {
            Reader r(payload);
            const char kind = r.kind();
            Change change;
            Base base;
            switch (kind) {
            case Header:
            case Committed:
                base = r.base();
                break;
            case Snapshot: {
                const quint32 n = r.u32();
                QStringList lines;
                // Stops at the first text that does not fit, or a wrong count could keep the loop
                // going up to four billion times.
                for (quint32 i = 0; i < n && r.ok(); ++i)
                    lines.append(r.text());
                // A snapshot already contains the effect of what came before it, so the earlier
                // changes are dropped; applied again, they would be doubled.
                if (r.ok() && r.atEnd()) {
                    content.hasSnapshot = true;
                    content.snapshot = std::move(lines);
                    content.changes.clear();
                    content.committed = false;
                }
                break;
            }
            case Change::Append:
            case Change::Replace:
            case Change::Remove:
                // Read back in the order Record() writes.
                change.kind = Change::Kind(kind);
                if (kind != Change::Append)
                    change.index = int(r.u32());
                if (kind != Change::Remove)
                    change.line = r.text();
                if (kind != Change::Append)
                    change.old = r.text();
                break;
            }
            // A header only before any other record.
            applied = r.ok() && r.atEnd() && (kind != Header || !any);
            if (applied && kind == Header) {
                content.hasBase = true;
                content.base = base;
            }
            if (applied && kind == Committed) {
                // The changes stay in the list after a commit. A later change or snapshot clears
                // the flag again, which leaves committed true only when nothing follows the save.
                content.committed = true;
                content.saved = base;
            }
            if (applied &&
                (kind == Change::Append || kind == Change::Replace || kind == Change::Remove)) {
                content.changes.append(change);
                content.committed = false;
            }
        }
        if (applied) {
            at += RecordHead + payload.size();
            // The end of the last applied record: a 38-byte journal followed by 5 torn bytes gives
            // 38, and those 5 are left out.
            content.validSize = at;
            any = true;
        } else {
            const qsizetype next = nextSoundRecord(bytes, at);
            // With no sound record further on, the rest is a torn end and not damage, and what was
            // read so far stands.
            if (next < 0)
                break;
            content.damaged = true;
            at = next;
        }
    }
    if (!content.hasBase)
        content.damaged = true;
    if (content.damaged)
        content.error = Log::Failure(QStringLiteral("Damaged recovery file"), path,
                                     QStringLiteral("records that fail their check before sound "
                                                    "ones, or no valid header"));
    else if (content.validSize != bytes.size())
        qCWarning(lcAccolix).noquote()
            << "Recovery file" << path << "ends with a torn record at" << content.validSize << "of"
            << bytes.size() << "bytes; ignored";
    return content;
}

QStringList Journal::Apply(QStringList lines, const QList<Change>& changes)
{
    const auto find = [&](int index, const QString& old) -> int {
        // The index settles which of several equal lines is meant; when the text there differs,
        // the first equal line is taken. In "a", "b", "a", index 2 with old "a" gives 2, but index
        // 1 gives 0.
        if (index >= 0 && index < lines.size() && lines[index] == old)
            return index;
        return int(lines.indexOf(old));
    };
    for (const Change& c : changes) {
        switch (c.kind) {
        case Change::Append:
            lines.append(c.line);
            break;
        case Change::Replace: {
            const int at = find(c.index, c.old);
            // A line that is not found is added at the end, so the new text is not lost; a removal
            // that finds nothing changes nothing.
            if (at >= 0)
                lines[at] = c.line;
            else
                lines.append(c.line);
            break;
        }
        case Change::Remove: {
            const int at = find(c.index, c.old);
            if (at >= 0)
                lines.removeAt(at);
            break;
        }
        }
    }
    return lines;
}

QStringList Journal::Replay(const Content& journal, const QStringList& dayFileLines)
{
    QStringList base;
    // The snapshot goes before the day file's lines. With neither a snapshot nor a day file in the
    // base, the changes start from an empty list and dayFileLines is ignored.
    if (journal.hasSnapshot)
        base = journal.snapshot;
    else if (journal.base.exists)
        base = dayFileLines;
    return Apply(std::move(base), journal.changes);
}

Journal::Journal(QString path) : m_path(std::move(path)) {}

Journal::~Journal()
{
    Close();
}

void Journal::setPath(const QString& path)
{
    Close();
    m_path = path;
    m_started = false;
    // An append at 0 would write over the start of the file, so the end has to be set again for
    // the new path first.
    m_size = 0;
}

void Journal::Close()
{
    (void)FileSystem::Close(m_file);
}

Result<> Journal::Replace(const QByteArray& bytes)
{
    // Closed first, so that the next Append opens the new file and does not write through a handle
    // to the old one.
    Close();
    if (Result<> written = SafeWrite::Replace(m_path, bytes); !written)
        return written;
    // Set only after the replacement succeeded; on failure the journal keeps the end it knew
    // before.
    m_started = true;
    m_size = bytes.size();
    return {};
}

Result<> Journal::Start(const Base& base)
{
    return Replace(headerBytes(base));
}

void Journal::Continue(qint64 size)
{
    // Nothing is read or checked here: size must be the end of the last good record, as the next
    // one is written there.
    Close();
    m_started = true;
    m_size = size;
}

Result<> Journal::Compact(const Base& base, const QStringList& lines)
{
    Writer snapshot(Snapshot);
    snapshot.u32(quint32(lines.size()));
    for (const QString& line : lines)
        snapshot.text(line);
    // Header and snapshot go out in one replacement, and the changes recorded so far leave the
    // file, since lines must already hold their result.
    return Replace(headerBytes(base) + snapshot.record());
}

Result<> Journal::Record(const Change& change)
{
    // Read takes the fields back in this order: kind, index, new line, old line. An append has no
    // index or old line, a removal no new line.
    Writer w(change.kind);
    if (change.kind != Change::Append)
        w.u32(quint32(change.index));
    if (change.kind != Change::Remove)
        w.text(change.line);
    if (change.kind != Change::Append)
        w.text(change.old);
    return Append(w.record());
}

Result<> Journal::Commit(const Base& saved)
{
    return Append(Writer(Committed).base(saved).record());
}

Result<> Journal::Remove()
{
    Close();
    m_started = false;
    m_size = 0;
    return FileAccess::Remove(m_path);
}

Result<> Journal::Append(const QByteArray& record)
{
    const auto fail = [&](const QString& reason) -> Failure {
        // Closing makes the next Append open the file afresh, and m_size is left alone, so that
        // append starts at the same place.
        Close();
        return {Log::Failure(QStringLiteral("Cannot update the recovery file"), m_path, reason)};
    };
    if (!m_file.isOpen()) {
        Result<FileSystem::File> opened = FileAccess::OpenRegular(m_path, FileSystem::Open::Write);
        if (!opened)
            return fail(opened.reason());
        m_file = *std::move(opened);
    }
    // Written at the journal's known end, so that a record torn by an earlier
    // failure is overwritten instead of followed.
    if (const Result<> written = FileAccess::WriteAllAndSync(m_file, record, m_size); !written)
        return fail(written.reason());
#ifdef Q_OS_WIN
    // Closed after each record: an open handle would stop the day's files
    // from being moved aside.
    if (const Result<> closed = FileSystem::Close(m_file); !closed)
        return fail(closed.reason());
#endif
    // Moved on only after the steps above succeeded, so a record reported as failed is not counted
    // and the next one takes its place.
    m_size += record.size();
    return {};
}
