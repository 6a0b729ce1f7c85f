#pragma once

class QLabel;
class QLineEdit;

// The check of a typed access password against the store, as the login
// window makes it: a store that cannot be read is told with the read-error
// message and changes nothing; a wrong password is told, and the field is
// emptied and takes the focus. The stored password goes into memory.
namespace PasswordCheck {

bool Matches(QLineEdit* field, QLabel* memory);

} // namespace PasswordCheck
