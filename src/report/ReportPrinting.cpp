/*
 * Takes a report from preparation through the print dialog to a printer or a PDF. Print prepares
 * it, a helper runs the dialog, and PrintOn picks the target by whether a file was chosen.
 * Failures come back as Result values.
 */
#include "report/ReportPrinting.h"

#include "core/io/SafeWrite.h"
#include "core/text/Text.h"
#include "report/Report.h"
#include "report/TPrinter.h"

#include <QBuffer>
#include <QPdfWriter>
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
        // The pending gap is written only before another kept character, so runs at the ends add
        // nothing: "(A) b!" gives "A_b".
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
    const std::unique_ptr<TPrinter> printer = TPrinter::New();
    if (!printer)
        return Failure{QStringLiteral("Impossibile avviare la stampa.")};
    printer->SetDocName(docName);
    // Set before the dialog opens, so that a layout the user changes there is not overwritten.
    printer->Device().setPageLayout(report.pageLayout());
    if (!printer->Exec(window, {}))
        return {};
    return PrintOn(*printer, report, docName);
}

} // namespace

Result<> PrintOn(TPrinter& printer, const TReport& report, const QString& docName)
{
    const QString file = printer.PdfFile();
    if (file.isEmpty())
        return report.Print(printer.Device());
    // A file is written whole or not at all: the pages are made in memory
    // and saved like any other file of the program.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block: it is destroyed, with the PDF finished, before pages
        // is read for saving.
        QPdfWriter pdf(&pages);
        pdf.setResolution(printer.Resolution());
        pdf.setTitle(docName);
        pdf.setCreator(QStringLiteral("Accolix"));
        pdf.setPageRanges(printer.Device().pageRanges());
        if (Result<> printed = report.Print(pdf); !printed)
            return printed;
    }
    if (!SafeWrite::Replace(file, pages.data()))
        return Failure{QStringLiteral("Impossibile completare la stampa.")};
    return {};
}

Result<> Print(TReport& report, const QString& docName, QWidget* window)
{
    // The try spans the dialog and the printing too, so a bad_alloc from either also becomes a
    // Failure.
    try {
        if (Result<> prepared = report.Prepare(); !prepared)
            return prepared;
        return PrintThroughDialog(report, docName, window);
    } catch (const std::bad_alloc&) {
        return Failure{QStringLiteral("Memoria insufficiente per preparare la stampa.")};
    }
}

} // namespace Report
