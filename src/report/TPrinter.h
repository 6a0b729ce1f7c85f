#pragma once

#include <QList>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>

#include <memory>

class QWidget;

// A printer at high resolution, set up in the print dialog (PrintDialog).
// Qt's printing library is behind it, and on Linux it is loaded only when
// the first printer is made (QtPrinter), not at the program's start.
class TPrinter
{
public:
    virtual ~TPrinter() = default;

    // A new printer; null, with the reason logged, where Qt's printing cannot
    // be loaded.
    static std::unique_ptr<TPrinter> New();

    // What is painted on; its page layout and page ranges are the printer's.
    virtual QPagedPaintDevice& Device() = 0;

    virtual QString DocName() const = 0;
    virtual void SetDocName(const QString& name) = 0;
    virtual QString PrinterName() const = 0;
    // A printer the system has; any other name is let go.
    virtual void ChoosePrinter(const QString& name) = 0;

    // The print dialog, offering the page sizes given, if any, in a page of
    // its own. True when the user confirms; the device's page ranges are
    // then those chosen, none where every page is to be printed.
    virtual bool Exec(QWidget* parent, const QList<QPageSize>& offered) = 0;

    // The PDF file chosen for printing to a file; empty for a printer.
    virtual QString PdfFile() const = 0;
    // Printing to a file, of whichever kind.
    virtual bool ToFile() const = 0;
    virtual int Resolution() const = 0;
};
