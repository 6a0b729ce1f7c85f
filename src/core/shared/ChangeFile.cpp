/*
 * Turns changes into checksummed text lines and back, and appends them to or reads them from a
 * day's side file. A line is the checksum, a tab and the nine parts that body joins with tabs;
 * Parse takes it apart in the same order and gives nothing unless every part is sound. Read leaves
 * out the lines that Parse refuses and keeps the others.
 */
#include "core/shared/ChangeFile.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"
#include "core/privacy/TextAppend.h"
#include "core/register/VisitLine.h"
#include "core/text/Checksum.h"

#include <algorithm>
#include <utility>

namespace ChangeFile {

namespace {

const QByteArray Heading = QByteArrayLiteral("Accolix: modifiche condivise\r\n");
constexpr int Fields = 10;

// The characters a value may hold that the file's lines cannot, each written
// as a backslash and its letter.
constexpr std::pair<char16_t, char16_t> Escapes[] = {
    {u'\\', u'\\'}, {u'\t', u't'}, {u'\r', u'r'}, {u'\n', u'n'}};

// The backslash is escaped as well, so that a backslash and a t typed by hand come back as those
// two characters and not as a tab. With no tab or line break left in it, a value stays one part of
// one line.
QString escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                         [c](const auto& e) { return e.first == c; });
        if (escape == std::end(Escapes))
            out += c;
        else
            out.append(QChar(u'\\')).append(QChar(escape->second));
    }
    return out;
}

// Goes through the text once, taking each backslash together with the letter after it: two
// backslashes and a t give one backslash and a t. A backslash at the end, or before a letter not
// in the table, makes the whole text unreadable.
std::optional<QString> unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        const QChar letter = text[i];
        const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                         [letter](const auto& e) { return e.second == letter; });
        if (escape == std::end(Escapes))
            return std::nullopt;
        out += QChar(escape->first);
    }
    return out;
}

// Parse reads these parts by their place, so their order is the file's format. The field is named
// for every kind of change, since Parse refuses a line without one.
QByteArray body(const Change& c)
{
    const QString fields[Fields - 1] = {c.desk,
                                        QString::number(c.sequence),
                                        c.visitDesk,
                                        QString::number(c.visitSequence),
                                        ChangeOrder::KindName(c.kind),
                                        ChangeOrder::FieldName(c.field),
                                        QString::number(c.clock.wallMs),
                                        QString::number(c.clock.counter),
                                        escaped(c.value)};
    QStringList parts(std::begin(fields), std::end(fields));
    return parts.join(QLatin1Char('\t')).toUtf8();
}

} // namespace

QString PathFor(const QDate& day)
{
    return VisitLine::DayFilePath(day) + QStringLiteral(".condiviso");
}

QByteArray Line(const Change& change)
{
    const QByteArray text = body(change);
    // The checksum covers the UTF-8 text without the line break. It is padded to 16 digits, 1f
    // becoming 000000000000001f, because Parse expects the tab at place 16.
    return QByteArray::number(Checksum::Of(text), 16).rightJustified(16, '0') + '\t' + text +
           "\r\n";
}

std::optional<Change> Parse(const QString& line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab != 16)
        return std::nullopt;
    const QByteArray text = line.mid(tab + 1).toUtf8();
    bool ok = false;
    // A text that is no hexadecimal number converts to 0, which could equal a real checksum: ok
    // tells the two apart.
    if (line.left(tab).toULongLong(&ok, 16) != Checksum::Of(text) || !ok)
        return std::nullopt;
    const QStringList parts = line.mid(tab + 1).split(QLatin1Char('\t'));
    // The split keeps empty parts, so a deletion, whose value is empty, still has its nine.
    if (parts.size() != Fields - 1)
        return std::nullopt;
    Change c;
    bool good[5] = {};
    c.desk = parts[0];
    c.sequence = parts[1].toLongLong(&good[0]);
    c.visitDesk = parts[2];
    c.visitSequence = parts[3].toLongLong(&good[1]);
    const auto kind = ChangeOrder::KindFromName(parts[4]);
    const auto field = ChangeOrder::FieldFromName(parts[5]);
    c.clock.wallMs = parts[6].toLongLong(&good[2]);
    c.clock.counter = parts[7].toUInt(&good[3]);
    const auto value = unescaped(parts[8]);
    good[4] = kind && field && value;
    // This comes before the kind, field and value are taken out, as each of them may hold nothing.
    if (std::find(std::begin(good), std::end(good), false) != std::end(good))
        return std::nullopt;
    c.kind = *kind;
    c.field = *field;
    c.value = *value;
    return c;
}

Result<QList<Change>> Read(const QString& path)
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(path);
    if (!bytes)
        return Failure{bytes.reason()};
    QList<Change> changes;
    const QStringList lines = TextAppend::Split(*bytes);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (const std::optional<Change> change = Parse(lines[i]))
            changes.append(*change);
        else
            qCWarning(lcAccolix).noquote() << "A change of" << path << "cannot be read, line"
                                           << i + 1 << "(torn by a crash or changed)";
    }
    return changes;
}

Result<> Append(const QString& path, const QList<Change>& changes)
{
    QByteArray lines;
    for (const Change& change : changes)
        lines += Line(change);
    return TextAppend::Lines(path, Heading, lines);
}

} // namespace ChangeFile
