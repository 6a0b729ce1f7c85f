#pragma once

#include <QString>
#include <functional>

class QWidget;

// The dialog that asks where to save a file. Tests answer it in-process.
namespace SaveDialog {

// What is saved: the dialog's caption and the type of file it lists.
enum class Kind { Csv, Png, Register };

// The path chosen, or an empty text when the user cancelled. The dialog opens
// in Folder(), offering name there.
QString Exec(QWidget* parent, const QString& name, Kind kind = Kind::Csv);

// The user's documents folder.
QString Folder();

// The answer receives the full path offered.
void setAnswerForTests(std::function<QString(const QString&)> answer);

} // namespace SaveDialog
