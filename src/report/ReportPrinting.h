#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace Report {

class TReport;

// The name a printed file is offered under: a report's title as a file name
// ("Registro visite del 05/03/2024" gives "Registro_visite_del_05_03_2024"),
// one "_" for every run of blanks, marks and quotes.
QString DocumentName(const QString& title);

// Opens the print dialog for a prepared report, offering docName for printing
// to a file, and prints the report where the user chose. False when the
// dialog was cancelled; a printer that fails throws Report::Error.
bool PrintThroughDialog(const TReport& report, const QString& docName, QWidget* window);
// Prints a prepared report on a printer that the print dialog set up; a file
// is made in memory and saved whole. Throws Report::Error.
void PrintOn(QPrinter& printer, const TReport& report, const QString& docName);

} // namespace Report
