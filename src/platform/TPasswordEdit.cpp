/*
 * Makes a line edit that masks what is typed.
 */
#include "TPasswordEdit.h"

#include "Accessibility.h"

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent)
{
    Accessibility::InstallFactory();
    setEchoMode(QLineEdit::Password);
}
