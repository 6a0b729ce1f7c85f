#pragma once

#include <QString>
#include <optional>

// The scrambler of the password store. Only the low 8 bits of each character
// survive a round trip.
namespace Crypt {

// Two upper-case hexadecimal digits per character of the text.
QString Encode(QStringView text);
// The reverse of Encode; nothing when a pair is not a hexadecimal number. A
// last unpaired character is ignored.
std::optional<QString> Decode(QStringView text);

} // namespace Crypt
