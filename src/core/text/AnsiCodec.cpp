#include "core/text/AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

constexpr char replacementChar = '?';

// Whatever the machine's own code page, so that a day file made on one system
// is read byte for byte on another; the five bytes Windows-1252 leaves
// undefined stand for the C1 control characters of the same value, both ways.
struct Table
{
    std::array<char16_t, 256> chars{};
    Table()
    {
        static constexpr char16_t high[32] = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        for (int b = 0; b < 256; ++b)
            chars[b] = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b);
    }
};

const Table& table()
{
    static const Table t;
    return t;
}

} // namespace

namespace AnsiCodec {

const char16_t* chars()
{
    return table().chars.data();
}

char16_t charOf(unsigned char byte)
{
    return table().chars[byte];
}

int byteOf(char16_t c)
{
    if (c < 0x80)
        return c;
    const auto& chars = table().chars;
    if (c >= 0xA0 && c <= 0xFF && chars[c] == c)
        return c;
    for (int b = 0x80; b < 0x100; ++b)
        if (chars[b] == c)
            return b;
    return -1;
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto& chars = table().chars;
    for (const char b : bytes)
        *out++ = chars[static_cast<unsigned char>(b)];
    return text;
}

bool fits(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && byteOf(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        const int b = byteOf(c);
        *out++ = b >= 0 ? char(b) : replacementChar;
        // A character outside the basic plane is one character: one '?'.
        if (b < 0 && QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            text[i + 1].isLowSurrogate())
            ++i;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace AnsiCodec
