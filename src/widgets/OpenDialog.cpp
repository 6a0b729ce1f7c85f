/*
 * Asks for one existing file to read. A replacement function, when set, gives the answer before a
 * dialog is created.
 */
#include "widgets/OpenDialog.h"

#include "widgets/SaveDialog.h"

#include <QFileDialog>

namespace {
// Empty until set; setting an empty function brings the dialog back.
std::function<QString()>& answerSeam()
{
    static std::function<QString()> f;
    return f;
}
} // namespace

namespace OpenDialog {

QString Exec(QWidget* parent, const QString& caption, const QString& filter)
{
    if (answerSeam())
        return answerSeam()();
    // Qt's own dialog, so that it speaks the program's Italian.
    QFileDialog dialog(parent, caption, SaveDialog::Folder(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A null text stands for no choice, so callers can test isEmpty().
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void setAnswerForTests(std::function<QString()> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace OpenDialog
