#pragma once

#include <QString>

class QLabel;
class QLineEdit;

// The check of a typed access password against the store, as the windows
// that ask for it make it: a store that cannot be read is told and changes
// nothing; a wrong password is told, and the field is emptied and takes the
// focus. The stored password goes into memory.
namespace PasswordCheck {

// What the user is told; the login window's words unless given others.
struct Messages
{
    QString unreadable;
    QString wrong;
};
Messages LoginMessages();

bool Matches(QLineEdit* field, QLabel* memory, const Messages& told = LoginMessages());

} // namespace PasswordCheck
