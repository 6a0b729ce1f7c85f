/*
 * Keeps a plain-text label hidden for good: setVisible ignores its argument, so show() reveals
 * nothing.
 */
#include "THiddenLabel.h"

#include "Accessibility.h"

THiddenLabel::THiddenLabel(QWidget* parent) : QLabel(parent)
{
    Accessibility::InstallFactory();
    setTextFormat(Qt::PlainText);
    hide();
}

void THiddenLabel::setVisible(bool)
{
    QLabel::setVisible(false);
}
