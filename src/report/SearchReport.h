#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TListBox;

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

// Prints the rows of the list under the title, and the total as the window
// shows it; the print dialog decides where. An empty list is only told.
void Print(Report::TReport* frxReport, const TListBox* list, const QString& title,
           const QString& total, QWidget* window);

} // namespace SearchReport
