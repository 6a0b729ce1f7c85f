#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The print dialog: printer, pages, copies. Tests answer it in-process.
namespace PrintDialog {

// True when the user confirms; the printer is then set up as chosen. Printing
// to a file offers the printer's document name as a PDF in the documents folder.
bool Exec(QPrinter* printer, QWidget* parent);
// The same, offering the page sizes given in a page of their own, the
// printer's page size chosen first; the one chosen becomes the printer's.
bool Exec(QPrinter* printer, QWidget* parent, const QList<QPageSize>& offered);

// Where printing to a file is offered to write the document.
QString OfferedFile(const QString& docName);

void setAnswerForTests(std::function<bool(QPrinter*)> answer);

} // namespace PrintDialog
