#pragma once

#include <QDate>
#include <QStringList>

// Today's list changes in memory until its window is left. After every change
// the whole list is also kept in a recovery file beside the day file, so that
// a crash or a power cut loses nothing; a successful save removes it.
namespace Recovery {

QString PathFor(const QString& dayFilePath);
bool Write(const QString& dayFilePath, const QStringList& lines);
void Remove(const QString& dayFilePath);

// The recovery file of any other day than today, left by a run that never
// saved, takes the place of that day's day file.
void RestoreOtherDays(const QDate& today);

} // namespace Recovery
