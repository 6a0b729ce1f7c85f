#pragma once

#include <QString>
#include <functional>

class QWidget;

// The dialog that asks which file to read. Tests answer it in-process.
namespace OpenDialog {

// The path chosen, or an empty text when the user cancelled. The dialog opens
// in the documents folder and shows the files that filter names.
QString Exec(QWidget* parent, const QString& caption, const QString& filter);

void setAnswerForTests(std::function<QString()> answer);

} // namespace OpenDialog
