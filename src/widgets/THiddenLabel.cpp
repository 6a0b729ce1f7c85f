/*
 * Showing requests are turned into hiding, so setVisible(true) cannot reveal the text.
 */
#include "widgets/THiddenLabel.h"

#include "widgets/Accessibility.h"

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
