#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The matching rule of every search over visit lines.
namespace LineMatch {

// Whether line holds text, comparing the letters A to Z without regard to
// case; text must already be lower-cased that way. An empty text is in no line.
bool Contains(QStringView line, QStringView text);

// Every letter of text in its small form, accents kept: "È" gives "è", and
// "E" gives "e", never "è".
QString Fold(QStringView text);

// Whether line holds text comparing every letter without regard to case;
// text must already be folded. An empty text is in no line.
bool ContainsFolded(QStringView line, QStringView text);

// A folded text looked for in the code page's bytes before they are decoded:
// the code page gives one character a byte, so a byte stands where its
// character would, and two bytes compare as their characters do once
// folded. Where it finds the text, ContainsFolded finds it in the decoded
// characters at the same place.
class AnsiNeedle
{
public:
    explicit AnsiNeedle(QStringView folded);

    // False when no text in the code page can hold it: it is empty, or has a
    // character whose small form no byte gives.
    bool possible() const { return m_possible; }
    qsizetype size() const { return m_needle.size(); }

    // The first place from `from` up to `lastStart` (excluded) where the text
    // starts and ends before `end`; null when there is none.
    const char* Find(const char* from, const char* lastStart, const char* end) const;

private:
    bool matchesAt(const char* at) const;

    // Each byte's class: the first byte whose folded character is its own.
    const std::array<unsigned char, 256>& m_class;
    QByteArray m_needle;
    bool m_possible = false;
    // The bytes that may stand at the text's first two places, when there
    // are at most two of each.
    unsigned char m_first[2] = {};
    unsigned char m_second[2] = {};
    bool m_pairs = false;
};

} // namespace LineMatch
