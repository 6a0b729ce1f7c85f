#include "gui/access/PasswordCheck.h"

#include "core/access/PasswordStore.h"
#include "core/text/Text.h"
#include "widgets/MsgBox.h"

#include <QLabel>
#include <QLineEdit>

namespace PasswordCheck {

bool Matches(QLineEdit* field, QLabel* memory)
{
    const Result<QString> stored = PasswordStore::ReadPassword(PasswordStore::Path());
    if (!stored) {
        MsgBox::Show(QStringLiteral("Attenzione: si è verificato un errore durante la procedura "
                                    "di lettura della password. Si consiglia di reinstallare "
                                    "il software."));
        return false;
    }
    memory->setText(*stored);
    if (PasswordStore::Matches(field->text(), Text::Trim(memory->text())))
        return true;
    MsgBox::Show(QStringLiteral("Attenzione: password errata."));
    field->clear();
    field->setFocus();
    return false;
}

} // namespace PasswordCheck
