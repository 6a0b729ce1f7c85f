#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The print dialog: printer, pages, copies. Tests answer it in-process.
namespace PrintDialog {

// True when the user confirms; the printer is then set up as chosen.
bool Exec(QPrinter* printer, QWidget* parent);

void setAnswerForTests(std::function<bool(QPrinter*)> answer);

} // namespace PrintDialog
