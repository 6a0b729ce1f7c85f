#include "VisitLine.h"

#include "platform/ProgramFolder.h"
#include "platform/Text.h"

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

QString field(const QString& padded, int position, int count)
{
    // Like the lengthening, the cut keeps within the text: a short line gives
    // a short note.
    return Text::Trim(QStringView(padded).mid(position - 1, count));
}

} // namespace

namespace VisitLine {

QString Compose(const VisitFields& f)
{
    return QStringLiteral("Ingresso: ") + fill(f.entryTime, EntryTimeLength) +
           QStringLiteral("   ") + fill(f.visitor, VisitorLength) + QStringLiteral("   Pass n. ") +
           fill(f.pass, PassLength) + QStringLiteral("   Uscita: ") +
           fill(f.exitTime, ExitTimeLength) + QStringLiteral("   ") + clean(f.note);
}

VisitFields Split(const QString& line)
{
    const QString padded = line + QString(120, QLatin1Char(' '));
    return {field(padded, 11, EntryTimeLength), field(padded, 19, VisitorLength),
            field(padded, 80, PassLength), field(padded, 103, ExitTimeLength),
            field(padded, 111, NoteLength)};
}

QString DayFileName(const QDate& date)
{
    return QStringLiteral("Registro_Visite_del_%1_%2_%3.acx")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DayFilePath(const QDate& date)
{
    return ProgramFolder::path() + DayFileName(date);
}

} // namespace VisitLine
