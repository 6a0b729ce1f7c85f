#include "PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
std::function<bool(QPrinter*)>& answerSeam()
{
    static std::function<bool(QPrinter*)> f;
    return f;
}
} // namespace

namespace PrintDialog {

bool Exec(QPrinter* printer, QWidget* parent)
{
    if (answerSeam())
        return answerSeam()(printer);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void setAnswerForTests(std::function<bool(QPrinter*)> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace PrintDialog
