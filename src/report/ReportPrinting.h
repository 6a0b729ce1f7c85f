#pragma once

#include "core/text/Result.h"

#include <QString>

class QWidget;
class TPrinter;

namespace Report {

class TReport;

// The name a printed file is offered under: a report's title as a file name
// ("Registro visite del 05/03/2024" gives "Registro_visite_del_05_03_2024"),
// one "_" for every run of blanks, marks and quotes.
QString DocumentName(const QString& title);

// The one way every report reaches paper: prepared, then printed where the
// user chooses in the print dialog, which offers docName for printing to a
// file. A cancelled dialog prints nothing and is no failure; the reason, in
// the user's words, when the report cannot be made or printed.
Result<> Print(TReport& report, const QString& docName, QWidget* window);
// Prints a prepared report on a printer that the print dialog set up; a file
// is made in memory and saved whole.
Result<> PrintOn(TPrinter& printer, const TReport& report, const QString& docName);

} // namespace Report
