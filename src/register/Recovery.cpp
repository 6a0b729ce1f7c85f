/*
 * Keeps a copy of a day's list next to its day file and later puts copies left from other days in
 * the place of their day files. Writing and removing share the name made by PathFor, and
 * RestoreOtherDays searches for the same ending.
 */
#include "Recovery.h"

#include "platform/ProgramFolder.h"
#include "platform/SafeWrite.h"
#include "register/DayFile.h"
#include "register/VisitLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Recovery {

QString PathFor(const QString& dayFilePath)
{
    return dayFilePath + QStringLiteral(".recovery");
}

bool Write(const QString& dayFilePath, const QStringList& lines)
{
    return DayFile::Write(PathFor(dayFilePath), lines);
}

void Remove(const QString& dayFilePath)
{
    QFile::remove(PathFor(dayFilePath));
}

void RestoreOtherDays(const QDate& today)
{
    // Must match what DayFileName builds plus the ending from PathFor; the groups are day, month
    // and year.
    static const QRegularExpression name(
        QStringLiteral("^Registro_Visite_del_(\\d\\d)_(\\d\\d)_(\\d\\d\\d\\d)\\.acx\\.recovery$"));
    const QDir folder(ProgramFolder::path());
    const QStringList found = folder.entryList({QStringLiteral("*.recovery")}, QDir::Files);
    for (const QString& file : found) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch())
            continue;
        const QDate day(match.captured(3).toInt(), match.captured(2).toInt(),
                        match.captured(1).toInt());
        // Drops impossible dates such as 31_02, and leaves today's copy alone.
        if (!day.isValid() || day == today)
            continue;
        QFile recovery(folder.filePath(file));
        if (!recovery.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = recovery.readAll();
        // A partly read copy must not replace the day file.
        if (recovery.error() != QFileDevice::NoError)
            continue;
        recovery.close();
        // The copy goes only once the day file is replaced; otherwise it stays for another
        // attempt.
        if (SafeWrite::Replace(VisitLine::DayFilePath(day), bytes))
            recovery.remove();
    }
}

} // namespace Recovery
