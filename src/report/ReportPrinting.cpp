#include "ReportPrinting.h"

#include "platform/PrintDialog.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"
#include "report/Report.h"

#include <QBuffer>
#include <QPdfWriter>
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
    PrintOn(printer, report, docName);
    return true;
}

void PrintOn(QPrinter& printer, const TReport& report, const QString& docName)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
        report.Print(printer);
        return;
    }
    // A file is written whole or not at all: the pages are made in memory
    // and saved like any other file of the program.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pages);
        pdf.setResolution(printer.resolution());
        pdf.setTitle(docName);
        pdf.setCreator(QStringLiteral("Accolix"));
        if (printer.printRange() == QPrinter::PageRange)
            pdf.setPageRanges(printer.pageRanges());
        report.Print(pdf);
    }
    if (!SafeWrite::Replace(printer.outputFileName(), pages.data()))
        throw Error("Impossibile completare la stampa.");
}

} // namespace Report
