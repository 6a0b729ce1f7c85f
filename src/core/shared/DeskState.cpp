/*
 * Keeps a desk's state as lines of key=value text, read and written whole. Read starts from the
 * defaults and fills in the keys it knows, so the lines may come in any order and a missing one
 * leaves its default. A key added to Write needs its branch in Read, or its value is lost at the
 * next reading.
 */
#include "core/shared/DeskState.h"

#include "core/io/FileAccess.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"

#include <QStringList>

QString DeskState::Path()
{
    return ProgramFolder::path() + QStringLiteral("Condivisione.stato");
}

Result<DeskState> DeskState::Read()
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path(), qint64(1024) * 1024);
    if (!bytes)
        return Failure{bytes.reason()};
    DeskState state;
    for (const QByteArray& raw : bytes->split('\n')) {
        // Splitting at the line feed leaves the carriage return on the line; trimming drops it, or
        // it would spoil the number or day at the end.
        const QByteArray line = raw.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "sequence")
            state.sequence = value.toLongLong();
        else if (key == "sent")
            state.sent = value.toLongLong();
        else if (key == "sentDay")
            state.sentDay = QDate::fromString(QString::fromLatin1(value), Qt::ISODate);
        else if (key == "position")
            state.position = value.toLongLong();
        else if (key == "clock") {
            // Wall time, then counter: "1000,3" gives {1000, 3}. Any other number of parts leaves
            // the clock at its default.
            const QList<QByteArray> parts = value.split(',');
            if (parts.size() == 2)
                state.clock = {parts[0].toLongLong(), parts[1].toUInt()};
        } else if (key == "removals") {
            // With no removals the value is empty and splits into one empty part, which is no
            // valid day and is dropped.
            for (const QByteArray& day : value.split(','))
                if (const QDate d = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
                    d.isValid())
                    state.removals.append(d);
        }
    }
    return state;
}

Result<> DeskState::Write() const
{
    QStringList removed;
    for (const QDate& day : removals)
        removed.append(day.toString(Qt::ISODate));
    const QString text = QStringLiteral("sequence=%1\r\nsent=%2\r\nsentDay=%3\r\nposition=%4\r\n"
                                        "clock=%5,%6\r\nremovals=%7\r\n")
                             .arg(sequence)
                             .arg(sent)
                             .arg(sentDay.toString(Qt::ISODate))
                             .arg(position)
                             .arg(clock.wallMs)
                             .arg(clock.counter)
                             .arg(removed.join(QLatin1Char(',')));
    // Latin-1 loses nothing here: the text holds only fixed keys, numbers and ISO days.
    return SafeWrite::Replace(Path(), text.toLatin1());
}
