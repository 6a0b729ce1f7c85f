/*
 * Asks the user for the print settings and leaves the outcome in the caller's printer. Exec shows
 * the dialog, with a suggested file name and, when sizes are offered, a choice of page size,
 * unless a stored answer takes its place. That answer is shared by the whole process and stays
 * until it is set again.
 */
#include "report/PrintDialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {
// Empty until an answer is set, which Exec reads as a request for the real dialog; setting an
// empty function brings the dialog back.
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
    // The empty test has to come first, as QDir of an empty path means the current directory,
    // which would pass as existing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(docName + QStringLiteral(".pdf"));
}

bool Exec(QPrinter* printer, QWidget* parent)
{
    return Exec(printer, parent, {});
}

bool Exec(QPrinter* printer, QWidget* parent, const QList<QPageSize>& offered)
{
    // The answer gets the printer alone: the sizes offered are not applied, so it must set a page
    // size itself if one is wanted.
    if (answerSeam())
        return answerSeam()(printer);
    QPrintDialog dialog(printer, parent);
    // A file name already set on the printer is kept, and a dialog without a field of this name is
    // left as it is.
    if (printer->outputFileName().isEmpty() && !printer->docName().isEmpty())
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(OfferedFile(printer->docName()));
    QComboBox* sizes = nullptr;
    if (!offered.isEmpty()) {
        auto* page = new QGroupBox(QStringLiteral("Formato"));
        page->setObjectName(QStringLiteral("grpFormato"));
        auto* form = new QFormLayout(page);
        sizes = new QComboBox(page);
        sizes->setObjectName(QStringLiteral("cboFormato"));
        for (const QPageSize& size : offered) {
            sizes->addItem(size.name());
            // With no match the box stays on its first entry, which is then the size chosen.
            if (size.isEquivalentTo(printer->pageLayout().pageSize()))
                sizes->setCurrentIndex(sizes->count() - 1);
        }
        form->addRow(QStringLiteral("&Formato della pagina:"), sizes);
        // In sight with the printer, not behind the dialog's options; a
        // dialog of the system's own has only its options for it.
        if (auto* column = qobject_cast<QBoxLayout*>(dialog.layout());
            column && column->count() > 1)
            column->insertWidget(1, page);
        else
            dialog.setOptionTabs({page});
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Done after the dialog is accepted, so this choice has the last word on the page size; a
    // cancelled dialog does not get here.
    if (sizes)
        printer->setPageSize(offered.value(sizes->currentIndex(), offered.first()));
    return true;
}

void setAnswerForTests(std::function<bool(QPrinter*)> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace PrintDialog
