#include "ReportPrinting.h"

#include "platform/PrintDialog.h"
#include "platform/Text.h"
#include "report/Report.h"

#include <QPrinter>

namespace Report {

QString DocumentName(const QString& title)
{
    QString name = Text::Trim(title);
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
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
