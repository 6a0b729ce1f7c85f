#include "Retention.h"

#include "platform/FileAccess.h"
#include "platform/ProgramFolder.h"
#include "privacy/ChangeLog.h"
#include "privacy/Statistics.h"
#include "register/DayFile.h"
#include "register/VisitLine.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

namespace Retention {

namespace {

// A day file, or a copy of one kept aside: each may be followed by .2, .3, …
const QRegularExpression
    DayName(QStringLiteral("^Registro_Visite_del_(\\d{2})_(\\d{2})_(\\d{4})\\.acx"
                           "((\\.illeggibile|\\.esterno|\\.recovery\\.danneggiato)(\\.\\d+)?)?$"));

} // namespace

QDate Limit(const QDate& today, int months)
{
    if (months <= 0)
        return {};
    return today.addDays(-1).addMonths(-months);
}

QList<Day> Due(const QDate& today, int months)
{
    const QDate limit = Limit(today, months);
    if (!limit.isValid())
        return {};
    const QString folder = ProgramFolder::path();
    QMap<QDate, Day> days;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = DayName.match(name);
        if (!match.hasMatch())
            continue;
        const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                         match.captured(1).toInt());
        if (!date.isValid() || date >= limit || date >= today)
            continue;
        Day& day = days[date];
        day.date = date;
        if (match.captured(4).isEmpty())
            day.dayFile = folder + name;
        else
            day.kept.append(folder + name);
    }
    for (Day& day : days) {
        day.kept.sort();
        if (day.dayFile.isEmpty())
            continue;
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
    QList<Statistics::DayCounts> counts;
    for (const Day& day : days)
        if (day.visits >= 0)
            counts.append(Statistics::Count(day.date, day.lines));
    if (const Result<> counted = Statistics::Append(counts); !counted) {
        outcome.countError = counted.reason();
        return outcome;
    }

    QString folder;
    for (const Day& day : days) {
        QStringList files = day.kept;
        if (!day.dayFile.isEmpty())
            files.prepend(day.dayFile);
        for (const QString& path : std::as_const(files)) {
            const QString name = QFileInfo(path).fileName();
            if (!FileAccess::Remove(path)) {
                outcome.notRemoved.append(name);
                continue;
            }
            folder = path;
            QString what = name;
            if (path == day.dayFile && day.visits >= 0)
                what += day.visits == 1 ? QStringLiteral(" (1 visita)")
                                        : QStringLiteral(" (%1 visite)").arg(day.visits);
            outcome.logged &= ChangeLog::Append({now, ChangeLog::Kind::RetentionDeleted, day.date,
                                                 what, QString()})
                                  .ok();
        }
    }
    // The files are gone whether or not the folder could be synced: the log
    // has the reason.
    if (!folder.isEmpty())
        (void)FileAccess::SyncFolderOf(folder);
    outcome.logged &= ChangeLog::ForgetBefore(limit).ok();
    return outcome;
}

} // namespace Retention
