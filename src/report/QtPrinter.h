#pragma once

#include <QtGlobal>

class TPrinter;

// The printer as Qt's printing library has it (QtPrinter.cpp). On Linux it
// is a library of its own beside the program, whose one function
// TPrinter::New looks up by this name the first time.
inline constexpr char NewQtPrinterFunction[] = "accolix_NewQtPrinter";
extern "C" Q_DECL_EXPORT TPrinter* accolix_NewQtPrinter();
