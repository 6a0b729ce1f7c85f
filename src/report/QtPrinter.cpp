/*
 * Wraps one QPrinter behind the TPrinter interface, so that the device painted on, the dialog's
 * choices and the questions about the output all refer to the same printer state.
 */
#include "report/QtPrinter.h"

#include "report/PrintDialog.h"
#include "report/TPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

class TQtPrinter final : public TPrinter
{
public:
    TQtPrinter() : m_printer(QPrinter::HighResolution) {}

    QPagedPaintDevice& Device() override { return m_printer; }
    QString DocName() const override { return m_printer.docName(); }
    void SetDocName(const QString& name) override { m_printer.setDocName(name); }
    QString PrinterName() const override { return m_printer.printerName(); }

    void ChoosePrinter(const QString& name) override
    {
        // An empty name, or one not among the installed printers, leaves the current choice as it
        // is.
        if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
            m_printer.setPrinterName(name);
    }

    bool Exec(QWidget* parent, const QList<QPageSize>& offered) override
    {
        if (!PrintDialog::Exec(&m_printer, parent, offered))
            return false;
        // The dialog keeps the ranges last typed when every page is chosen.
        if (m_printer.printRange() != QPrinter::PageRange)
            m_printer.setPageRanges({});
        return true;
    }

    QString PdfFile() const override
    {
        return m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName()
                                                               : QString();
    }

    // True for an output file of any format, while PdfFile gives a name only for PDF.
    bool ToFile() const override { return !m_printer.outputFileName().isEmpty(); }
    int Resolution() const override { return m_printer.resolution(); }

private:
    QPrinter m_printer;
};

} // namespace

// Nothing here keeps the new object: whoever calls must delete it.
TPrinter* accolix_NewQtPrinter()
{
    return new TQtPrinter;
}
