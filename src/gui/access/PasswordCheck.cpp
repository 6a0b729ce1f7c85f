/*
 * Compares a field's text with the password store and turns the outcome into a message, a state of
 * the field and a result. Callers need only act on true.
 */
#include "gui/access/PasswordCheck.h"

#include "core/access/PasswordStore.h"
#include "widgets/MsgBox.h"

#include <QLabel>
#include <QLineEdit>

namespace PasswordCheck {

Messages LoginMessages()
{
    return {QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                           "lettura della password. Si consiglia di reinstallare il software."),
            QStringLiteral("Attenzione: password errata.")};
}

bool Matches(QLineEdit* field, QLabel* memory, const Messages& told)
{
    const PasswordStore::Checked checked =
        PasswordStore::Check(PasswordStore::Path(), field->text());
    if (!checked.read) {
        MsgBox::Show(told.unreadable);
        return false;
    }
    // Set before the match is tested, so memory is also filled after a wrong password.
    memory->setText(checked.stored);
    if (checked.matches)
        return true;
    MsgBox::Show(told.wrong);
    field->clear();
    field->setFocus();
    return false;
}

} // namespace PasswordCheck
