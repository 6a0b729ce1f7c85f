#pragma once

#include "core/archive/CsvExport.h"

class QWidget;

// The export command of the archive windows: asks where to save, offering
// name in the documents folder, and writes the rows for a spreadsheet, with
// a closing row when one is given.
namespace CsvExportCommand {

void Run(QWidget* window, const QString& name, const QList<CsvExport::Row>& rows,
         const QString& closing = {});

} // namespace CsvExportCommand
