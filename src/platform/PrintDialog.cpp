/*
 * Shows the print dialog, or lets a function set by a test answer in its place, and offers a PDF
 * named after the document, in the documents folder or else the home folder.
 */
#include "PrintDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {
std::function<bool(QPrinter*)>& answerSeam()
{
    static std::function<bool(QPrinter*)> f;
    return f;
}
} // namespace

namespace PrintDialog {

QString OfferedFile(const QString& docName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(docName + QStringLiteral(".pdf"));
}

bool Exec(QPrinter* printer, QWidget* parent)
{
    if (answerSeam())
        return answerSeam()(printer);
    QPrintDialog dialog(printer, parent);
    // An output file already set is kept. The field is found by its object name inside Qt's
    // dialog; without it nothing is offered.
    if (printer->outputFileName().isEmpty() && !printer->docName().isEmpty())
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(OfferedFile(printer->docName()));
    return dialog.exec() == QDialog::Accepted;
}

void setAnswerForTests(std::function<bool(QPrinter*)> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace PrintDialog
