#pragma once

#include "core/shared/Change.h"
#include "core/text/Result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The side file of a day's register when it is shared: every desk's changes
// of the day as this desk knows them, its own and those received, one line
// each with a checksum, appended and synced before anything shows them. The
// visit of each line of the day file is known from it.
namespace ChangeFile {

QString PathFor(const QDate& day);

QByteArray Line(const Change& change);
// A change back from its line; nothing for a line torn by a crash or changed.
std::optional<Change> Parse(const QString& line);

// The changes in the file, in file order; none when there is no file; the
// reason (logged) when it cannot be read whole.
Result<QList<Change>> Read(const QString& path);
Result<> Append(const QString& path, const QList<Change>& changes);

} // namespace ChangeFile
