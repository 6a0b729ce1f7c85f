#include "ReportPrinting.h"

#include "platform/PrintDialog.h"
#include "platform/Text.h"
#include "report/Report.h"

#include <QPrinter>

namespace Report {

QString DocumentName(const QString& title)
{
    // Every run of other characters is one "_", and none stands at either end.
    QString name;
    bool gap = false;
    for (const QChar c : Text::Trim(title)) {
        if (!c.isLetterOrNumber()) {
            gap = true;
            continue;
        }
        if (gap && !name.isEmpty())
            name += QLatin1Char('_');
        gap = false;
        name += c;
    }
    return name.isEmpty() ? QStringLiteral("Accolix") : name;
}

bool PrintThroughDialog(const TReport& report, const QString& docName, QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    printer.setPageLayout(report.pageLayout());
    if (!PrintDialog::Exec(&printer, window))
        return false;
    report.Print(printer);
    return true;
}

} // namespace Report
