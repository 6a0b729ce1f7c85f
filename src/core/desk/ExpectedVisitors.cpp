/*
 * Reads visitors from tables of other programs and keeps the day's list in a file of its own. A
 * table goes from ReadTable to Parse, which decodes it, splits it into cells and drops the rows it
 * cannot use. The day file is held to a stricter rule: ParseFile takes it whole or refuses it, and
 * Load then moves it out of the way. Key decides in Parse whether two names are the same visitor.
 */
#include "core/desk/ExpectedVisitors.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"
#include "core/privacy/Settings.h"
#include "core/privacy/TextAppend.h"
#include "core/register/DayFile.h"
#include "core/register/LineMatch.h"
#include "core/register/VisitLine.h"
#include "core/text/AnsiCodec.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"

#include <QSet>
#include <QStringDecoder>

namespace ExpectedVisitors {

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

// The order decides, not the number of occurrences: a single tab anywhere makes the tab the
// separator, and commas inside notes do no harm in a table split by ";". A table of one column
// gets the tab, which it does not hold.
QChar separatorOf(const QString& text)
{
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')})
        if (text.contains(candidate))
            return candidate;
    return QChar(u'\t');
}

// The blank after the word matters: "Nome visitatore" is a heading, "Nomentano" is a visitor.
bool isHeading(const QStringList& row)
{
    const QString first = LineMatch::Fold(Text::Trim(row.value(0)));
    return first == u"nome" || first.startsWith(u"nome ");
}

// A missing second cell gives an empty note, and cells after the second are dropped.
Visitor cleaned(const QStringList& row)
{
    return {Settings::Clean(row.value(0), VisitLine::VisitorLength),
            Settings::Clean(row.value(1), VisitLine::NoteLength)};
}

} // namespace

QString FileName(const QDate& day)
{
    return QStringLiteral("Visitatori_Attesi_del_%1.txt").arg(FormatSettings::DateInFileName(day));
}

QString Path(const QDate& day)
{
    return ProgramFolder::path() + FileName(day);
}

QString Key(QStringView name)
{
    return LineMatch::Fold(Text::Trim(name));
}

QString DecodeTable(QByteArrayView bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.sliced(3));
    // The UTF-16 marks are not valid UTF-8, so without these two tests such a table would be
    // decoded by the code page into wrong text.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.sliced(2));
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of one held
    // back for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not UTF-8 come from the code page of a Windows program.
    return utf8.hasError() ? AnsiCodec::decode(bytes) : text;
}

// Walks the text once, with quoted telling whether separators and line ends are plain characters.
// The row "Rossi; Anna";"detto ""Nino""" gives the two cells Rossi; Anna and detto "Nino".
QList<QStringList> Cells(const QString& text)
{
    const QChar separator = separatorOf(text);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // A row of separators alone does set this, so Parse counts it as ignored for its empty name,
    // while a row of spaces vanishes.
    bool anything = false; // the row has a character other than an end
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        if (anything)
            rows.append(row);
        row.clear();
        anything = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                cell += c;
            else if (i + 1 < size && text[i + 1] == u'"')
                cell += text[++i];
            else
                quoted = false;
        } else if (c == u'"' && Text::Trim(cell).isEmpty()) {
            // A quote opens a field only at its start, where the blanks before it are dropped;
            // later in a cell, as in Anna "Nina" Rossi, it is an ordinary character.
            cell.clear();
            quoted = anything = true;
        } else if (c == separator) {
            endCell();
            anything = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is taken as one end; a CR or an LF alone ends a row too.
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            cell += c;
            anything = anything || c.unicode() > 0x20;
        }
    }
    // Closes a last row that has no line end; after a final line end the row is empty and is
    // dropped.
    endRow();
    return rows;
}

Imported Parse(QByteArrayView bytes, const QList<Visitor>& already, qsizetype room)
{
    QList<QStringList> rows = Cells(DecodeTable(bytes));
    // Blank rows are gone by now, so a heading is recognised even below empty lines.
    if (!rows.isEmpty() && isHeading(rows.first()))
        rows.removeFirst();
    QSet<QString> known;
    for (const Visitor& visitor : already)
        known.insert(Key(visitor.name));
    Imported imported;
    for (const QStringList& row : std::as_const(rows)) {
        const Visitor visitor = cleaned(row);
        // With no room left the loop goes on, so that the remaining rows are still counted. Names
        // are compared after cleaning, so two that differ only beyond the length limit are one
        // visitor.
        if (visitor.name.isEmpty() || imported.visitors.size() >= room ||
            known.contains(Key(visitor.name))) {
            ++imported.ignored;
            continue;
        }
        // Makes a name repeated within the table count once, like one already in the list.
        known.insert(Key(visitor.name));
        imported.visitors.append(visitor);
    }
    return imported;
}

QByteArray Format(const QList<Visitor>& visitors)
{
    QString text;
    // The first tab of a line ends the name when it is read back, so a name must not hold one.
    for (const Visitor& visitor : visitors)
        text += visitor.name + u'\t' + visitor.note + QStringLiteral("\r\n");
    return QByteArray(TextAppend::Bom) + text.toUtf8();
}

Result<QList<Visitor>> ParseFile(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return Failure{QStringLiteral("a NUL byte cuts the list short")};
    if (bytes.startsWith(Utf8Mark))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Failure{QStringLiteral("bytes that are not UTF-8")};
    QList<Visitor> visitors;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString name = Text::Trim(tab < 0 ? line : line.first(tab));
        if (!name.isEmpty())
            visitors.append({name, tab < 0 ? QString() : Text::Trim(line.sliced(tab + 1))});
    }
    return visitors;
}

Result<Loaded> Load(const QString& path)
{
    const FileAccess::ReadResult file = FileAccess::ReadWhole(path);
    // No file is the normal state of a day without expected visitors, not a failure.
    if (file.status == FileAccess::ReadResult::Missing)
        return Loaded{};
    if (file.ok()) {
        Result<QList<Visitor>> visitors = ParseFile(file.bytes);
        if (visitors)
            return Loaded{std::move(*visitors), {}};
        Log::Failure(QStringLiteral("Cannot read"), path, visitors.reason());
    }
    // Both a failed read and a refused content come here; moving the file keeps the next Write
    // from replacing it.
    Result<QString> kept = DayFile::MoveAside(path);
    if (!kept)
        return Failure{kept.reason()};
    return Loaded{{}, std::move(*kept)};
}

Result<> Write(const QString& path, const QList<Visitor>& visitors)
{
    return SafeWrite::Replace(path, Format(visitors));
}

Result<Imported> ReadTable(const QString& path, const QList<Visitor>& already, qsizetype room)
{
    const FileAccess::ReadResult file = FileAccess::ReadWhole(path, MaxImportSize);
    // Unlike the day file, a table that cannot be read stays where it is.
    if (!file.ok()) {
        if (file.status == FileAccess::ReadResult::Missing)
            return Failure{Log::Failure(QStringLiteral("Cannot read"), path,
                                        QStringLiteral("there is no such file"))};
        return Failure{file.error};
    }
    return Parse(file.bytes, already, room);
}

} // namespace ExpectedVisitors
