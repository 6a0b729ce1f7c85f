#pragma once

#include "archive/CsvExport.h"

class QWidget;

// The export command of the archive windows: asks where to save, offering
// name in the documents folder, and writes the rows for a spreadsheet.
namespace ExportCsv {

void Run(QWidget* window, const QString& name, const QList<CsvExport::Row>& rows);

} // namespace ExportCsv
