/*
 * Takes a report from its bands to paper or to a PDF file. Print prepares the pages, shows the
 * dialog and passes the printer on to PrintOn, which needs a report prepared already. Failures
 * come back as results along the same path, and running out of memory, which arrives as an
 * exception, is turned into one by Print.
 */
#include "report/ReportPrinting.h"

#include "core/io/SafeWrite.h"
#include "core/text/Text.h"
#include "report/PrintDialog.h"
#include "report/Report.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <new>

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
        // The mark waits for the next letter or digit, so a run at either end leaves none: "(a)
        // b!" gives "a_b".
        if (gap && !name.isEmpty())
            name += QLatin1Char('_');
        gap = false;
        name += c;
    }
    return name.isEmpty() ? QStringLiteral("Accolix") : name;
}

namespace {

Result<> PrintThroughDialog(const TReport& report, const QString& docName, QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    printer.setPageLayout(report.pageLayout());
    if (!PrintDialog::Exec(&printer, window))
        return {};
    return PrintOn(printer, report, docName);
}

} // namespace

Result<> PrintOn(QPrinter& printer, const TReport& report, const QString& docName)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return report.Print(printer);
    // A file is written whole or not at all: the pages are made in memory
    // and saved like any other file of the program.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        // The writer is gone before pages is read below, so the document is complete when it is
        // saved.
        QPdfWriter pdf(&pages);
        // A new writer knows nothing of the dialog's choices: the resolution and the page range
        // are carried over by hand.
        pdf.setResolution(printer.resolution());
        pdf.setTitle(docName);
        pdf.setCreator(QStringLiteral("Accolix"));
        if (printer.printRange() == QPrinter::PageRange)
            pdf.setPageRanges(printer.pageRanges());
        if (Result<> printed = report.Print(pdf); !printed)
            return printed;
    }
    if (!SafeWrite::Replace(printer.outputFileName(), pages.data()))
        return Failure{QStringLiteral("Impossibile completare la stampa.")};
    return {};
}

Result<> Print(TReport& report, const QString& docName, QWidget* window)
{
    try {
        if (Result<> prepared = report.Prepare(); !prepared)
            return prepared;
        return PrintThroughDialog(report, docName, window);
    } catch (const std::bad_alloc&) {
        return Failure{QStringLiteral("Memoria insufficiente per preparare la stampa.")};
    }
}

} // namespace Report
