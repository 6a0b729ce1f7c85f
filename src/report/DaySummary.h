#pragma once

#include <QStringList>

class QDate;
class QObject;

namespace Report {
class TReport;
}

// The day summary report: the title of a list window, every visit line of its
// list in a fixed-pitch font, and the date of printing.
namespace DaySummary {

// The template each list window holds.
Report::TReport* CreateTemplate(QObject* owner);

// Puts lines in the report's body, the band growing to hold them.
void SetBody(Report::TReport* frxReport, const QStringList& lines);

// The lines under the title, printed on the date given.
void Fill(Report::TReport* frxReport, const QString& title, const QStringList& lines,
          const QDate& printed);

} // namespace DaySummary
