/*
 * Deletes the files of days past the retention period in two stages: Due scans the program folder
 * and groups what it finds by day, reading the visits, and Delete works from that list without
 * scanning again. The order inside Delete matters: the counts are saved before any file goes, and
 * each removal stands between its log event and its completion.
 */
#include "core/privacy/Retention.h"

#include "core/io/FileAccess.h"
#include "core/io/FileKinds.h"
#include "core/io/ProgramFolder.h"
#include "core/privacy/AnonymousCounts.h"
#include "core/privacy/ChangeLog.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"

#include <QDir>
#include <QMap>

namespace Retention {

QDate Limit(const QDate& today, int months)
{
    if (months <= 0)
        return {};
    // With today 10 July and 6 months, the limit is 9 January: files of 8 January are due, those
    // of the 9th stay. Where the day does not exist, addMonths takes the month's last one, so 31
    // August less 6 months is the end of February.
    return today.addDays(-1).addMonths(-months);
}

QList<Day> Due(const QDate& today, int months)
{
    const QDate limit = Limit(today, months);
    if (!limit.isValid())
        return {};
    const QString folder = ProgramFolder::path();
    // The map keeps its keys sorted, which is what makes the result run from the oldest day.
    QMap<QDate, Day> days;
    // Whatever stands under such a name, a folder or a link too: it is listed,
    // and what cannot be deleted is told.
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System |
                                                     QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const FileKinds::Found found = FileKinds::Of(name);
        if (!found.kind || !found.kind->personal || !found.day.isValid() || found.day >= limit ||
            found.day >= today)
            continue;
        Day& day = days[found.day];
        day.date = found.day;
        if (found.kind->id == FileKinds::Id::DayFile)
            day.dayFile = folder + name;
        else
            day.files.append(folder + name);
    }
    for (Day& day : days) {
        day.files.sort();
        if (day.dayFile.isEmpty())
            continue;
        day.files.prepend(day.dayFile);
        // When the read fails, visits stays -1, as for a day without a day file; Delete then
        // removes the files but adds no counts for that day.
        if (const Result<QStringList> lines = DayFile::Read(day.dayFile)) {
            day.lines = *lines;
            day.lines.removeAll(QString());
            day.visits = int(day.lines.size());
        }
    }
    return days.values();
}

Outcome Delete(const QList<Day>& days, const QDate& limit, const QDateTime& now)
{
    Outcome outcome;
    QList<AnonymousCounts::DayCounts> counts;
    for (const Day& day : days)
        if (day.visits >= 0)
            counts.append(AnonymousCounts::Count(day.date, day.lines));
    if (const Result<> counted = AnonymousCounts::Append(counts); !counted) {
        outcome.countError = counted.reason();
        return outcome;
    }

    QString folder;
    for (const Day& day : days) {
        bool whole = true;
        for (const QString& path : day.files) {
            const QString name = QFileInfo(path).fileName();
            QString what = name;
            if (path == day.dayFile && day.visits >= 0)
                what += day.visits == 1 ? QStringLiteral(" (1 visita)")
                                        : QStringLiteral(" (%1 visite)").arg(day.visits);
            // The log's line is on the disk before the file goes.
            const bool logged =
                ChangeLog::Append({now, ChangeLog::Kind::RetentionDeleted, day.date, what, {}})
                    .ok();
            if (!FileAccess::Remove(path)) {
                outcome.notRemoved.append(name);
                outcome.logged &= logged;
                whole = false;
                continue;
            }
            folder = path;
            // The completion is skipped when the event was not written, since it would attach
            // itself to whatever event came before.
            outcome.logged &= logged && ChangeLog::Done(now).ok();
        }
        outcome.daysRemoved += whole;
    }
    // The files are gone whether or not the folder could be synced: the log
    // has the reason.
    if (!folder.isEmpty())
        (void)FileAccess::SyncFolderOf(folder);
    // The deletion records just written concern days before the limit too; they survive this call
    // because of their kind.
    outcome.logged &= ChangeLog::ForgetBefore(limit).ok();
    return outcome;
}

} // namespace Retention
