/*
 * Lets FormClose decide whether a close request is accepted or the window stays open.
 */
#include "widgets/TForm.h"

#include "widgets/Accessibility.h"

#include <QCloseEvent>

TForm::TForm(QWidget* parent) : TWindow<QWidget>(parent)
{
    Accessibility::InstallFactory();
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}
