/*
 * Masks what is typed and installs the accessibility factory beforehand.
 */
#include "widgets/TPasswordEdit.h"

#include "widgets/Accessibility.h"

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent)
{
    Accessibility::InstallFactory();
    setEchoMode(QLineEdit::Password);
}
