/*
 * Turns visit lines into the bytes of a semicolon-separated file and writes them. Format builds
 * the header, then cuts each row with Fields and escapes each piece with Field before joining.
 * Lines that do not have the fixed layout of VisitLine skip the cutting and land whole in the last
 * column.
 */
#include "core/archive/CsvExport.h"

#include "core/io/SafeWrite.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"

namespace {

const QString Separator = QStringLiteral(";");
const QString RowEnd = QStringLiteral("\r\n");

// A line that a window composed: its literals in their places and a note
// within the limit. Any other line is kept whole rather than cut into
// meaningless or shortened fields.
bool isVisitLine(const QString& line)
{
    using namespace VisitLine;
    if (line.size() > Note.end())
        return false;
    // A line may stop before the last literal; the blanks fill it out so that literals beyond its
    // end can still be compared at their offsets.
    const QString padded = line + QString(Note.end(), QLatin1Char(' '));
    for (const Literal& l : Literals)
        if (QStringView(padded).sliced(l.at, qsizetype(l.text.size())) !=
            QStringView(l.text.data(), qsizetype(l.text.size())))
            return false;
    return true;
}

bool isDigits(const QString& text)
{
    // An empty text passes as well; Field asks for more than one character first.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

namespace CsvExport {

QStringList Fields(const Row& row)
{
    const QString date = FormatSettings::DateToStr(row.date);
    if (!isVisitLine(row.line))
        return {date, {}, {}, {}, {}, Text::Trim(row.line)};
    const VisitFields f = VisitLine::Split(row.line);
    return {date, f.entryTime, f.visitor, f.pass, f.exitTime, f.note};
}

QString Field(const QString& text)
{
    // The marks go in before the quoting, so they end up inside the quotes: =A;B becomes "'=A;B".
    // A lone 0 has no leading zero to lose and gets no mark.
    QString field = text;
    if (field.startsWith(QLatin1Char('=')) || field.startsWith(QLatin1Char('+')) ||
        field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('@')))
        field.prepend(QLatin1Char('\''));
    else if (field.size() > 1 && field.startsWith(QLatin1Char('0')) && isDigits(field))
        field.prepend(QChar(0x2060));
    if (field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\r')) ||
        field.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer ones are added, which must stay single: a"b;c
        // becomes "a""b;c".
        field.replace(QLatin1String("\""), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QByteArray Format(const QList<Row>& rows, const QString& closing)
{
    QString text = QStringLiteral("Data;Ingresso;Visitatore;Pass n.;Uscita;Note") + RowEnd;
    for (const Row& row : rows) {
        if (Text::Trim(row.line).isEmpty())
            continue;
        QStringList quoted;
        for (const QString& field : Fields(row))
            quoted.append(Field(field));
        text += quoted.join(Separator) + RowEnd;
    }
    // Escaped like the other fields, so a ";" in the closing text does not split it into columns.
    if (!closing.isEmpty())
        text += Field(closing) + RowEnd;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

Result<> Write(const QString& path, const QList<Row>& rows, const QString& closing)
{
    // A failure is logged with its reason by the write itself.
    return SafeWrite::Replace(path, Format(rows, closing));
}

} // namespace CsvExport
