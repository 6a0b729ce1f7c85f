#include "core/register/VisitLine.h"

#include "core/io/ProgramFolder.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"

namespace {

// A line break or tab typed or pasted into a field would break the line
// apart in the file, or cut it short in print.
QString clean(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    // An edit field's limit may have cut a character in two.
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    return Text::Trim(result);
}

QString fill(const QString& text, int width)
{
    QString result = clean(text);
    // Never half a character: one outside the basic plane takes two places.
    if (result.size() > width && result[width - 1].isHighSurrogate())
        result.truncate(width - 1);
    result.append(QString(width, QLatin1Char(' ')));
    result.truncate(width);
    return result;
}

QString literal(const VisitLine::Literal& l)
{
    return QString::fromUtf16(l.text.data(), qsizetype(l.text.size()));
}

QString field(const QString& padded, const VisitLine::Column& column)
{
    // Like the lengthening, the cut keeps within the text: a short line gives
    // a short note.
    return Text::Trim(QStringView(padded).mid(column.at, column.length));
}

} // namespace

namespace VisitLine {

QString Compose(const VisitFields& f)
{
    return literal(EntryLabel) + fill(f.entryTime, EntryTimeLength) + literal(AfterEntryTime) +
           fill(f.visitor, VisitorLength) + literal(PassLabel) + fill(f.pass, PassLength) +
           literal(ExitLabel) + fill(f.exitTime, ExitTimeLength) + literal(AfterExitTime) +
           clean(f.note);
}

VisitFields Split(const QString& line)
{
    const QString padded = line + QString(Note.end(), QLatin1Char(' '));
    return {field(padded, EntryTime), field(padded, Visitor), field(padded, Pass),
            field(padded, ExitTime), field(padded, Note)};
}

QString DayFileName(const QDate& date)
{
    return QStringLiteral("Registro_Visite_del_%1.acx").arg(FormatSettings::DateInFileName(date));
}

QString DayFilePath(const QDate& date)
{
    return ProgramFolder::path() + DayFileName(date);
}

} // namespace VisitLine
