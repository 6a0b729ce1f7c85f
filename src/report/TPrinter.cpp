/*
 * Makes the printer, directly on Windows and elsewhere through a factory from a shared library.
 */
#include "report/TPrinter.h"

#include "report/QtPrinter.h"

#ifndef Q_OS_WIN
#include "core/io/LateLibrary.h"
#endif

std::unique_ptr<TPrinter> TPrinter::New()
{
#ifdef Q_OS_WIN
    return std::unique_ptr<TPrinter>(accolix_NewQtPrinter());
#else
    // Looked up once; a failed lookup stays null for later calls.
    static const auto make = LateLibrary::FunctionOf<TPrinter* (*)()>(
        QStringLiteral("libaccolix_printing.so"), NewQtPrinterFunction);
    return std::unique_ptr<TPrinter>(make ? make() : nullptr);
#endif
}
