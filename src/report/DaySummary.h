#pragma once

#include <QStringList>

class QLabel;
class QObject;
class QWidget;
class TListBox;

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

// Prints the window's list under its title; the print dialog decides where.
void Print(Report::TReport* frxReport, const TListBox* list, const QLabel* title, QWidget* window);

} // namespace DaySummary
