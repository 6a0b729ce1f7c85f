#pragma once

#include <QByteArray>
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

// The bytes of the store, empty when it is missing; nothing, with the
// reason (logged), when something else stands there or it cannot be read.
std::optional<QByteArray> ReadBytes(const QString& path, QString* error = nullptr);
// The value of a key in a section of the store's bytes, empty when missing;
// nothing when the bytes are not an INI text.
std::optional<QByteArray> IniValue(const QByteArray& bytes, const char* section, const char* key);
// The bytes with one value replaced and nothing else changed: other sections,
// keys, comments, blank lines and line ends stay byte for byte. The section
// and the key are added at the end when missing.
QByteArray WithIniValue(const QByteArray& text, const char* section, const char* key,
                        const QByteArray& value);

// Replaces the whole store with the safe write.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace PasswordStore
