/*
 * Scrambles text into hexadecimal pairs and back with a running 16-bit key. Encode and Decode both
 * start from InitialKey and advance it through NextKey with the scrambled byte, which both of them
 * hold, so they step through the same keys. The key at each position depends on the bytes before
 * it, so decoding has to begin at the first pair.
 */
#include "core/access/Crypt.h"

#include <QList>

namespace {

// Chosen once: the delivered store is written with these, so changing them
// locks out every installation.
constexpr quint16 InitialKey = 0x6C1E;
constexpr quint16 KeyMultiplier = 0xA3B5;
constexpr quint16 KeyAddend = 0x1F47;

quint16 NextKey(quint16 key, quint8 scrambled)
{
    // Widened to 32 bits because the product may not fit a signed int; the cast back keeps the low
    // 16 bits.
    return quint16((quint32(key) + scrambled) * KeyMultiplier + KeyAddend);
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

namespace Crypt {

QString Encode(QStringView text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(text.size() * 2);
    quint16 key = InitialKey;
    for (QChar c : text) {
        // The key's high byte does the masking: 'A' (0x41) under the first key byte 0x6C gives
        // 0x2D, written "2D".
        const quint8 scrambled = quint8((c.unicode() & 0xFF) ^ (key >> 8));
        result += QLatin1Char(Digits[scrambled >> 4]);
        result += QLatin1Char(Digits[scrambled & 0x0F]);
        key = NextKey(key, scrambled);
    }
    return result;
}

std::optional<QString> Decode(QStringView text)
{
    QList<quint8> bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(quint8(high * 16 + low));
    }

    QString result;
    result.reserve(bytes.size());
    quint16 key = InitialKey;
    for (quint8 scrambled : bytes) {
        result += QChar(char16_t(scrambled ^ (key >> 8)));
        key = NextKey(key, scrambled);
    }
    return result;
}

} // namespace Crypt
