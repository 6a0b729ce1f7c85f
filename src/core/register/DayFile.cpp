/*
 * Turns a day file's bytes into trimmed lines, and lines back into bytes. Reading goes from Load
 * to Parse, which picks the decoder by the byte-order mark and falls back on the code page's
 * table; Read reduces the result to the lines or a reason. Writing goes through Format, which
 * produces the code page or UTF-8, so UTF-16 is read but not written. No state is kept between
 * calls.
 */
#include "core/register/DayFile.h"

#include "core/io/SafeWrite.h"
#include "core/text/AnsiCodec.h"
#include "core/text/Checksum.h"
#include "core/text/Text.h"

#include <QStringDecoder>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

// Cuts decoded text into trimmed lines at CR LF, CR or LF.
QStringList splitLines(QStringView all)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = all.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = all[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(Text::Trim(all.sliced(start, i - start)));
        // The LF of a CR LF pair is stepped over here, or each such pair would add an empty line.
        if (c == u'\r' && i + 1 < size && all[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(Text::Trim(all.sliced(start)));
    return lines;
}

// The code page's bytes decoded by table straight into trimmed lines: no
// intermediate text of the whole file.
QStringList splitAnsi(QByteArrayView bytes, bool* whole)
{
    QStringList lines;
    const qsizetype size = bytes.size();
    const char16_t* chars = AnsiCodec::chars();
    // Just a first guess at the number of lines; the list grows when they are shorter.
    lines.reserve(size / 96 + 1);
    const bool all = DayFile::ForEachAnsiLine(bytes, [&](QByteArrayView bytesOfLine) {
        // One byte gives one character, so the length is known beforehand and the loop below fills
        // the whole string.
        QString line(bytesOfLine.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(line.data());
        // The cast to unsigned char matters where char is signed: bytes from 0x80 up would
        // otherwise index before the table.
        for (const char c : bytesOfLine)
            *out++ = chars[static_cast<unsigned char>(c)];
        lines.append(std::move(line));
    });
    if (whole)
        *whole = all;
    return lines;
}

bool isBreak(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

} // namespace

namespace DayFile {

const char* NextBreak(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    const auto breaks = [&](const char* at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Bit i of the mask stands for byte i of the block, so the lowest set bit is the first
        // break: breaks at bytes 5 and 9 give 0x220, whose five trailing zeros lead to p + 5.
        return static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                         _mm_cmpeq_epi8(block, nul))));
    };
    // A block is loaded only while sixteen bytes remain, so nothing is read past end; the rest
    // goes through the loop below.
    for (; end - p >= 16; p += 16)
        if (const unsigned mask = breaks(p); mask != 0)
            return p + std::countr_zero(mask);
#endif
    for (; p < end; ++p)
        if (isBreak(*p))
            return p;
    return end;
}

// These are the marks Parse tests for. A mark added to one has to be added to the other, or a
// caller would take decoded text for the code page's bytes.
bool HasMark(QByteArrayView bytes)
{
    return bytes.startsWith(Utf8Mark) || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

QStringList Parse(QByteArrayView bytes, bool* whole)
{
    QString text;
    bool decoded = true;
    const auto decode = [&](QStringConverter::Encoding encoding, QByteArrayView rest) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        text = decoder.decode(rest);
        // Bytes that do not decode would come back as replacement characters
        // and be written over the original ones: such a file is not read whole.
        decoded = !decoder.hasError();
        // UTF-16 takes two bytes a unit, so an odd count means that half a unit is left at the
        // end.
        if (encoding != QStringConverter::Utf8 && rest.size() % 2 != 0)
            decoded = false;
    };
    if (bytes.startsWith(Utf8Mark))
        decode(QStringConverter::Utf8, bytes.sliced(3));
    else if (bytes.startsWith("\xFF\xFE"))
        decode(QStringConverter::Utf16LE, bytes.sliced(2));
    else if (bytes.startsWith("\xFE\xFF"))
        decode(QStringConverter::Utf16BE, bytes.sliced(2));
    else {
        // A NUL byte is a NUL character in the code page.
        return splitAnsi(bytes, whole);
    }
    // Looked for before the text is cut, as afterwards there would be no trace that something was
    // dropped.
    const qsizetype nul = text.indexOf(QChar(0));
    if (whole)
        *whole = decoded && nul < 0;
    if (nul >= 0)
        text.truncate(nul);
    return splitLines(text);
}

QByteArray Format(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    // One byte a character plus CR LF: "ab" and "c" need 4 + 3 = 7 bytes. The size is exact for
    // the code page, and the UTF-8 way out below does not use this buffer.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    // One pass encodes and checks at once: a character the code page lacks
    // is rare, and only then is the day written again in UTF-8.
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QString& line : lines) {
        const char16_t* in = reinterpret_cast<const char16_t*>(line.constData());
        const char16_t* const inEnd = in + line.size();
#if defined(__SSE2__)
        // Eight characters a step while they are ASCII, as most are.
        const __m128i high = _mm_set1_epi16(short(0xFF80));
        for (; inEnd - in >= 8; in += 8, out += 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            // A character is ASCII when no bit of 0xFF80 is set. One that is not ends the wide
            // steps for this line, and the loop below takes over from the same place.
            if (_mm_movemask_epi8(
                    _mm_cmpeq_epi16(_mm_and_si128(chars, high), _mm_setzero_si128())) != 0xFFFF)
                break;
            // Packing fills sixteen bytes with the eight characters twice; only the lower eight
            // are stored, in step with out.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(chars, chars));
        }
#endif
        for (; in < inEnd; ++in) {
            const char16_t u = *in;
            if (u < 0x80) {
                *out++ = char(u);
                continue;
            }
            const int b = AnsiCodec::byteOf(u);
            if (b < 0) {
                // What was encoded so far is dropped and all the lines are written again, since a
                // file has a single encoding and Parse tells it by the mark at the start.
                QString text = lines.join(QStringLiteral("\r\n"));
                text.append(QStringLiteral("\r\n"));
                return QByteArray(Utf8Mark) + text.toUtf8();
            }
            *out++ = char(b);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

Content Load(const QString& path)
{
    Content content;
    FileAccess::ReadResult file = FileAccess::ReadWhole(path);
    content.status = file.status;
    content.stamp = file.stamp;
    content.error = file.error;
    if (!file.ok())
        return content;
    content.size = file.bytes.size();
    // Taken over the bytes as they are on disk, mark and line ends included, not over the decoded
    // lines.
    content.checksum = Checksum::Of(file.bytes);
    content.lines = Parse(file.bytes, &content.whole);
    return content;
}

Result<QStringList> Read(const QString& path)
{
    Content content = Load(path);
    if (!content.exists())
        return Failure{QStringLiteral("missing: ") + path};
    // Whether the text was cut short is not passed on here; a caller that means to replace the
    // file has to ask Load for whole.
    if (!content.read())
        return Failure{content.error};
    return std::move(content.lines);
}

Result<> Write(const QString& path, const QStringList& lines)
{
    return SafeWrite::Replace(path, Format(lines));
}

Result<QString> MoveAside(const QString& path)
{
    return FileAccess::MoveAside(path, QStringLiteral(".illeggibile"));
}

} // namespace DayFile
