#pragma once

#include "platform/Result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The log of changes, "Registro_Modifiche.txt": one line per event, written
// and synced before the operator goes on. A line holds, separated by tabs,
// the date and time, the event, the day concerned, the line before and the
// line after.
namespace ChangeLog {

QString Path();

enum class Kind { LineDeleted, EntryChanged, RetentionDeleted, PasswordChanged, SettingsChanged };

struct Event
{
    QDateTime at;
    Kind kind = Kind::LineDeleted;
    QDate day; // none for the events that concern no day
    QString before;
    QString after;

    bool operator==(const Event&) const = default;
};

QString KindText(Kind kind);

QByteArray Line(const Event& event);
// An event back from its line; nothing for a line that is not one.
std::optional<Event> Parse(const QString& line);

// Whether a visit line's entry data (entry time, visitor, pass, note) differ
// between the two lines; the exit time is not entry data.
bool EntryDataDiffers(const QString& before, const QString& after);

Result<> Append(const Event& event);

// The events in the file, oldest first; none when there is no file yet;
// the reason (logged) when it cannot be read.
Result<QList<Event>> Read();

// Removes the events about days before limit, except the records of the
// deletions themselves, and rewrites the file with the safe write. Lines it
// cannot read are kept as they are.
Result<> ForgetBefore(const QDate& limit);

} // namespace ChangeLog
