/*
 * Dialogs centre on the owner's top-level window only when asked to.
 */
#include "widgets/TDialog.h"

TDialog::TDialog(QWidget* owner) : TWindow<QDialog>(owner)
{
    setCentred(true);
}

const QWidget* TDialog::centreOn() const
{
    return m_onOwner && parentWidget() ? parentWidget()->window() : nullptr;
}
