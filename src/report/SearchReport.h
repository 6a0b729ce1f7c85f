#pragma once

#include <QString>

class QObject;
class QWidget;
class TListBox;

namespace Report {
class TReport;
}

// The results of a search in the archive on paper: its title, every row as
// the results show it, and their total with the date of printing. The title
// stands at the top of every page.
namespace SearchReport {

Report::TReport* CreateTemplate(QObject* owner);

// Prints the rows of the list under the title, and the total as the window
// shows it; the print dialog decides where. An empty list is only told.
void Print(Report::TReport* frxReport, const TListBox* list, const QString& title,
           const QString& total, QWidget* window);

} // namespace SearchReport
