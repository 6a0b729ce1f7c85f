#include "core/text/Checksum.h"

#include <cstring>

namespace Checksum {

quint64 Of(QByteArrayView bytes)
{
    constexpr quint64 prime = 0x100000001B3ULL;
    quint64 h = 0xCBF29CE484222325ULL ^ quint64(bytes.size());
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    // Eight bytes a step: a day file of many megabytes is checked at load.
    while (n >= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * prime;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    while (n-- > 0)
        h = (h ^ quint8(*p++)) * prime;
    h ^= h >> 32;
    return h;
}

} // namespace Checksum
