#pragma once

#include "core/text/Result.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

namespace Report {
class TReport;
}

// The evacuation list: the visitors still inside, one row each with a square
// to tick at the assembly point, on A4 portrait.
namespace PresentiReport {

// The list of the given open visit lines, as it stands at the moment given.
std::unique_ptr<Report::TReport> Create(const QStringList& openLines, const QDateTime& at);

// The name offered for printing to a file: Presenti_DD_MM_YYYY_HHMM.pdf.
QString FileName(const QDateTime& at);

// Prints the list through the print dialog.
Result<> Print(const QStringList& openLines, const QDateTime& at, QWidget* window);

} // namespace PresentiReport
