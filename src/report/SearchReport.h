#pragma once

#include <QString>
#include <QStringList>

class QDate;
class QObject;

namespace Report {
class TReport;
}

// The results of a search in the archive on paper: its title, every row in
// columns (date, entry, visitor, pass, exit, note), and their total with the
// date of printing. The title and the column headings stand at the top of
// every page.
namespace SearchReport {

Report::TReport* CreateTemplate(QObject* owner);

// The printed lines of rows of the results: one a row, its fields in their
// columns, and a note longer than its column going on, whole, on the lines
// below.
QStringList Lines(const QStringList& rows);

// The rows under the title, and the total as the window shows it, printed on
// the date given.
void Fill(Report::TReport* frxReport, const QString& title, const QStringList& rows,
          const QString& total, const QDate& printed);

} // namespace SearchReport
