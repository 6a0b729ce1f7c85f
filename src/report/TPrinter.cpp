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
    using Make = TPrinter* (*)();
    static const Make make = [] {
        const Result<void*> function =
            LateLibrary::Function(QStringLiteral("libaccolix_printing.so"), NewQtPrinterFunction);
        return function ? reinterpret_cast<Make>(*function) : nullptr;
    }();
    return std::unique_ptr<TPrinter>(make ? make() : nullptr);
#endif
}
