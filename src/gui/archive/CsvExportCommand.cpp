/*
 * Runs an export in steps that can each end it: empty rows bring a warning before the dialog
 * opens, an empty path ends quietly, and a failed write brings a warning.
 */
#include "gui/archive/CsvExportCommand.h"

#include "widgets/MsgBox.h"
#include "widgets/SaveDialog.h"

namespace CsvExportCommand {

void Run(QWidget* window, const QString& name, const QList<CsvExport::Row>& rows,
         const QString& closing)
{
    if (rows.isEmpty()) {
        MsgBox::Warning(QStringLiteral("Attenzione: nessuna visita da esportare."));
        return;
    }
    const QString path = SaveDialog::Exec(window, name);
    if (path.isEmpty())
        return;
    if (!CsvExport::Write(path, rows, closing))
        MsgBox::Warning(QStringLiteral("Attenzione: impossibile salvare il file."));
}

} // namespace CsvExportCommand
