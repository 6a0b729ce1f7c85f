#include "AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

#ifdef Q_OS_WIN
QStringDecoder makeDecoder()
{
    return QStringDecoder(QStringConverter::System);
}
QStringEncoder makeEncoder()
{
    return QStringEncoder(QStringConverter::System);
}
#else
QStringDecoder makeDecoder()
{
    return QStringDecoder("windows-1252");
}
QStringEncoder makeEncoder()
{
    return QStringEncoder("windows-1252");
}
#endif

constexpr char replacementChar = '?';

} // namespace

namespace AnsiCodec {

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder = makeDecoder();
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder = makeEncoder();
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // The converter marks unmappable characters with its own substitute, which
    // cannot be told apart from a real control character: encode the other
    // characters one code point at a time and put the code page's replacement
    // character where the converter fails. ASCII is the same in every ANSI
    // code page.
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes.append(char(c));
            ++i;
            continue;
        }
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            len = 2;
        QStringEncoder single = makeEncoder();
        const QByteArray one = single.encode(text.sliced(i, len));
        if (single.hasError() || one.isEmpty())
            bytes.append(replacementChar);
        else
            bytes.append(one);
        i += len;
    }
    return bytes;
}

} // namespace AnsiCodec
