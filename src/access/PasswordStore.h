#pragma once

#include <QString>
#include <optional>

// The password store: the INI file "unins000.dll" in the program folder,
// whose value "Valore" in section "Accesso" is the scrambled password.
namespace PasswordStore {

QString Path();

// The value as it stands in the file, empty when the file, the section or the
// key is missing; nothing when the file exists but cannot be read.
std::optional<QString> ReadValue(const QString& path);
// The stored password: the value decoded and trimmed; nothing when the file
// cannot be read or the value is not hexadecimal.
std::optional<QString> ReadPassword(const QString& path);

// A typed password as it is compared and stored: ASCII letters upper-cased,
// blanks and control characters removed from both ends.
QString Typed(QStringView text);
bool Matches(QStringView typed, QStringView stored);
// The store keeps the low 8 bits of each character only: any other character
// would lock the user out.
bool Storable(QStringView password);

// Replaces the value and nothing else: other sections, keys, comments, blank
// lines and line ends stay byte for byte. The section and the key are added
// when missing. A failed write leaves the old file whole; error then holds
// the reason, which has been logged.
bool WriteValue(const QString& path, const QString& value, QString* error = nullptr);
// Stores a typed password; refuses one that would be empty or not storable.
bool WritePassword(const QString& path, QStringView typed, QString* error = nullptr);

} // namespace PasswordStore
