#include "core/register/LineMatch.h"

#include "core/text/AnsiCodec.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
}

// The first position from `at` to `last` holding a or b; last + 1 if none.
qsizetype findEither(const char16_t* hay, qsizetype at, qsizetype last, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    // Eight characters a step: most of a long register holds neither.
    const __m128i wantA = _mm_set1_epi16(short(a));
    const __m128i wantB = _mm_set1_epi16(short(b));
    for (; at + 8 <= last + 1; at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at));
        const int mask = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, wantA), _mm_cmpeq_epi16(chunk, wantB)));
        if (mask != 0)
            return at + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; at <= last; ++at)
        if (hay[at] == a || hay[at] == b)
            return at;
    return last + 1;
}

// The small form of one UTF-16 unit; a surrogate stays as it is.
inline char16_t fold(char16_t c)
{
    return c < 0x80 ? lowerAscii(c) : QChar::toLower(c);
}

// Whether line holds text, its characters compared after fold; a candidate
// for the first character is found by firstAt(hay, at, last, first).
// Compared in place: a folded copy of every line on every press would cost
// more than the comparison itself on a long register.
template <class Fold, class FirstAt>
bool containsWith(QStringView line, QStringView text, Fold fold, FirstAt firstAt)
{
    const qsizetype n = text.size();
    if (n == 0 || n > line.size())
        return false;
    const char16_t* hay = line.utf16();
    const char16_t* needle = text.utf16();
    const qsizetype last = line.size() - n;
    for (qsizetype i = firstAt(hay, 0, last, needle[0]); i <= last;
         i = firstAt(hay, i + 1, last, needle[0])) {
        qsizetype k = 1;
        while (k < n && fold(hay[i + k]) == needle[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The first position from at to last holding first or its capital A to Z.
qsizetype firstAscii(const char16_t* hay, qsizetype at, qsizetype last, char16_t first)
{
    const bool letter = first >= u'a' && first <= u'z';
    return findEither(hay, at, last, first, letter ? char16_t(first - 0x20) : first);
}

// The class of each byte of the code page: the first byte whose character has
// the same small form.
const std::array<unsigned char, 256>& ansiClasses()
{
    static const std::array<unsigned char, 256> classes = [] {
        std::array<unsigned char, 256> c{};
        for (int b = 0; b < 256; ++b) {
            const char16_t folded = fold(AnsiCodec::charOf(static_cast<unsigned char>(b)));
            int first = 0;
            while (fold(AnsiCodec::charOf(static_cast<unsigned char>(first))) != folded)
                ++first;
            c[b] = static_cast<unsigned char>(first);
        }
        return c;
    }();
    return classes;
}

} // namespace

namespace LineMatch {

bool Contains(QStringView line, QStringView text)
{
    return containsWith(line, text, lowerAscii, firstAscii);
}

QString Fold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (const QChar c : text)
        *out++ = fold(c.unicode());
    return folded;
}

bool ContainsFolded(QStringView line, QStringView text)
{
    // An ASCII first character stands in a line only as itself or its
    // capital, looked for eight at a time; but for i and k, which the dotted
    // capital I and the Kelvin sign fold to as well.
    const char16_t first = text.isEmpty() ? 0 : text.utf16()[0];
    if (first < 0x80 && first != u'i' && first != u'k')
        return containsWith(line, text, fold, firstAscii);
    return containsWith(line, text, fold,
                        [](const char16_t* hay, qsizetype at, qsizetype last, char16_t first) {
                            while (at <= last && fold(hay[at]) != first)
                                ++at;
                            return at;
                        });
}

AnsiNeedle::AnsiNeedle(QStringView folded) : m_class(ansiClasses())
{
    m_needle.reserve(folded.size());
    for (const QChar c : folded) {
        int found = -1;
        for (int b = 0; b < 256 && found < 0; ++b)
            if (fold(AnsiCodec::charOf(static_cast<unsigned char>(b))) == c.unicode())
                found = b;
        if (found < 0)
            return;
        m_needle.append(char(found));
    }
    m_possible = !m_needle.isEmpty();
    if (m_needle.size() < 2)
        return;
    // The bytes of each of the first two classes; the SSE2 filter below
    // takes at most two of each, which is all the code page has.
    const auto bytesOf = [this](unsigned char cls, unsigned char* into) {
        int count = 0;
        for (int b = 0; b < 256; ++b)
            if (m_class[b] == cls) {
                if (count == 2)
                    return false;
                into[count++] = static_cast<unsigned char>(b);
            }
        if (count == 1)
            into[1] = into[0];
        return true;
    };
    m_pairs = bytesOf(static_cast<unsigned char>(m_needle[0]), m_first) &&
              bytesOf(static_cast<unsigned char>(m_needle[1]), m_second);
}

bool AnsiNeedle::matchesAt(const char* at) const
{
    const auto* hay = reinterpret_cast<const unsigned char*>(at);
    for (qsizetype k = 0; k < m_needle.size(); ++k)
        if (m_class[hay[k]] != static_cast<unsigned char>(m_needle[k]))
            return false;
    return true;
}

const char* AnsiNeedle::Find(const char* from, const char* lastStart, const char* end) const
{
    if (!m_possible)
        return nullptr;
    const qsizetype n = m_needle.size();
    if (end - lastStart < n - 1)
        lastStart = end - (n - 1);
    const char* at = from;
#if defined(__SSE2__)
    if (m_pairs) {
        // Sixteen places a step, each kept only when its first two bytes may
        // begin the text: on a visit line that is about one place in a line.
        const __m128i a0 = _mm_set1_epi8(char(m_first[0]));
        const __m128i a1 = _mm_set1_epi8(char(m_first[1]));
        const __m128i b0 = _mm_set1_epi8(char(m_second[0]));
        const __m128i b1 = _mm_set1_epi8(char(m_second[1]));
        for (; lastStart - at >= 16; at += 16) {
            const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            const __m128i firstOk = _mm_or_si128(_mm_cmpeq_epi8(one, a0), _mm_cmpeq_epi8(one, a1));
            const __m128i secondOk = _mm_or_si128(_mm_cmpeq_epi8(two, b0), _mm_cmpeq_epi8(two, b1));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstOk, secondOk)));
            while (mask != 0) {
                const char* candidate = at + std::countr_zero(mask);
                if (matchesAt(candidate))
                    return candidate;
                mask &= mask - 1;
            }
        }
    }
#endif
    for (; at < lastStart; ++at)
        if (matchesAt(at))
            return at;
    return nullptr;
}

} // namespace LineMatch
