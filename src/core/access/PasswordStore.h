#pragma once

#include "core/text/Result.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The password store: the INI file "unins000.dll" in the program folder,
// whose value "Valore" in section "Accesso" is the scrambled password.
namespace PasswordStore {

QString Path();

// The value as it stands in the file, empty when the file, the section or the
// key is missing; the reason when the file exists but cannot be read.
Result<QString> ReadValue(const QString& path);
// The stored password: the value decoded and trimmed; the reason when the
// file cannot be read or the value is not hexadecimal.
Result<QString> ReadPassword(const QString& path);

// A typed password as it is compared and stored: ASCII letters upper-cased,
// blanks and control characters removed from both ends.
QString Typed(QStringView text);
bool Matches(QStringView typed, QStringView stored);
// A typed password against the store at path: whether the store could be
// read, the stored password when it was, and whether typed is that password.
struct Checked
{
    bool read = false;
    QString stored;
    bool matches = false;
};
Checked Check(const QString& path, QStringView typed);
// The store keeps the low 8 bits of each character only: any other character
// would lock the user out.
bool Storable(QStringView password);

// Replaces the value and nothing else: other sections, keys, comments, blank
// lines and line ends stay byte for byte. The section and the key are added
// when missing. A failed write leaves the old file whole; its reason has
// been logged.
Result<> WriteValue(const QString& path, const QString& value);
// Stores a typed password; refuses one that would be empty or not storable.
Result<> WritePassword(const QString& path, QStringView typed);

// The bytes of the store, empty when it is missing; the reason (logged) when
// something else stands there or it cannot be read.
Result<QByteArray> ReadBytes(const QString& path);
// The value of a key in a section of the store's bytes, empty when missing;
// nothing when the bytes are not an INI text.
std::optional<QByteArray> IniValue(const QByteArray& bytes, const char* section, const char* key);
// The bytes with one value replaced and nothing else changed: other sections,
// keys, comments, blank lines and line ends stay byte for byte. The section
// and the key are added at the end when missing.
QByteArray WithIniValue(const QByteArray& text, const char* section, const char* key,
                        const QByteArray& value);

// Replaces the whole store with the safe write.
Result<> WriteBytes(const QString& path, const QByteArray& bytes);

} // namespace PasswordStore
