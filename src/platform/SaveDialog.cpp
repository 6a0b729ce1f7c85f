#include "SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {
std::function<QString(const QString&)>& answerSeam()
{
    static std::function<QString(const QString&)> f;
    return f;
}
} // namespace

namespace SaveDialog {

QString Folder()
{
    // A user without a documents folder is offered the home folder instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString Exec(QWidget* parent, const QString& name)
{
    const QString folder = Folder();
    const QString offered = QDir(folder).filePath(name);
    if (answerSeam())
        return answerSeam()(offered);

    // Qt's own dialog rather than the system's, so that it speaks the
    // program's Italian.
    QFileDialog dialog(parent, QStringLiteral(" Accolix - Esporta CSV"), folder,
                       QStringLiteral("File CSV (*.csv)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void setAnswerForTests(std::function<QString(const QString&)> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace SaveDialog
