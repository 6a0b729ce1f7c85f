/*
 * Applies one look to a dialog and the controls it already holds, overriding their fonts and
 * button defaults; controls added later are not reached, so it must run after they are created.
 */
#include "widgets/DialogLook.h"

#include "widgets/Look.h"
#include "widgets/TDialog.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DialogLook {

void Dress(TDialog* dialog, const QSize& clientSize)
{
    dialog->setFixedLook(clientSize);
    dialog->setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));
    const QFont verdana = Look::font(QStringLiteral("Verdana"), 12);
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setFont(verdana);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setFont(verdana);
        // Both are cleared, as either would let Enter press the button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // A spin box's inner line edit is skipped here; its font comes through the spin box below.
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(field->parent()))
            field->setFont(Look::font(QStringLiteral("Verdana"), 13));
    for (QAbstractSpinBox* field : dialog->findChildren<QAbstractSpinBox*>())
        field->setFont(Look::font(QStringLiteral("Verdana"), 13));
}

} // namespace DialogLook
