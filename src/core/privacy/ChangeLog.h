#pragma once

#include "core/text/Result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The log of changes, "Registro_Modifiche.txt": one line per event, written
// and synced before the change it records is made, so that no change is ever
// on the disk without its line; once the change is on the disk, a line
// "Completata" follows. A line holds, separated by tabs, the date and time,
// the event, the day concerned, the line before and the line after.
namespace ChangeLog {

QString Path();

enum class Kind {
    LineDeleted,
    EntryChanged,
    RetentionDeleted,
    PasswordChanged,
    SettingsChanged,
    // A shared register's edit that a later edit of the same field, made at
    // another desk, replaced: before is the edit's text, after the one kept.
    EditReplaced,
};

struct Event
{
    QDateTime at;
    Kind kind = Kind::LineDeleted;
    QDate day; // none for the events that concern no day
    QString before;
    QString after;
    // The line that the change was completed follows; without it, the change
    // may not have been made (the program stopped, or the change failed).
    bool done = true;
    // The desk that made the change, when the register is shared; a sixth
    // field then.
    QString desk = {};

    bool operator==(const Event&) const = default;
};

QString KindText(Kind kind);

QByteArray Line(const Event& event);
// An event back from its line; nothing for a line that is not one.
std::optional<Event> Parse(const QString& line);

// Whether a visit line's entry data (entry time, visitor, pass, note) differ
// between the two lines; the exit time is not entry data.
bool EntryDataDiffers(const QString& before, const QString& after);

// The line of a change's completion, which belongs to the line before it.
QByteArray DoneLine(const QDateTime& at);

// The desk that the events of this program name while it shares its
// register; none when it does not.
void SetDesk(const QString& desk);

// Appends the event, before the change it records is made.
Result<> Append(const Event& event);
// Appends the completion of the event appended last, once its change is on
// the disk.
Result<> Done(const QDateTime& at);

// The events in the file, oldest first; none when there is no file yet;
// the reason (logged) when it cannot be read.
Result<QList<Event>> Read();

// Removes the events about days before limit, with their completions,
// except the records of the deletions themselves, and rewrites the file with
// the safe write. A line it cannot read is kept, unless it gives such a day.
Result<> ForgetBefore(const QDate& limit);

} // namespace ChangeLog
