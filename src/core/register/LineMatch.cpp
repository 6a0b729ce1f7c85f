#include "LineMatch.h"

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

} // namespace LineMatch
