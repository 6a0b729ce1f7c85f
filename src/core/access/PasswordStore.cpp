/*
 * Keeps one scrambled password as a value in an INI file and compares typed passwords with it.
 * Reading goes from the file's bytes through SimpleIni to Crypt::Decode and a trim; writing
 * normalises the typed text, encodes it and patches the bytes. SimpleIni is used only to read:
 * WithIniValue edits the text itself so that the rest of the file is kept, and WriteValue parses
 * the result again before it goes to SafeWrite.
 */
#include "core/access/PasswordStore.h"

#include "core/access/Crypt.h"
#include "core/io/FileAccess.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"
#include "core/text/Text.h"

// The Debian header needs the implementation switched on; the store is plain
// bytes, so no character conversion is wanted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

constexpr char Section[] = "Accesso";
constexpr char Key[] = "Valore";

// The store is small: anything near this size is not a store.
constexpr qint64 MaxStoreSize = qint64(1024) * 1024;

Failure Fail(const QString& path, const QString& reason)
{
    return {Log::Failure(QStringLiteral("Cannot store the password in"), path, reason)};
}

std::optional<QByteArray> ValueIn(const QByteArray& bytes)
{
    return PasswordStore::IniValue(bytes, Section, Key);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

bool SameName(QByteArrayView name, const char* wanted)
{
    return QByteArrayView(name).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The file's own line end, or the Windows one for a file that has none yet.
QByteArray LineEnd(const QByteArray& text)
{
    // The first break in the text decides: in "a\r\nb" the CR at 1 comes before the LF at 2 and is
    // followed by it, so the answer is CR LF.
    const qsizetype at = text.indexOf('\n');
    const qsizetype cr = text.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < text.size() && text[cr + 1] == '\n' ? "\r\n" : "\r";
    return at >= 0 ? "\n" : "\r\n";
}

} // namespace

namespace PasswordStore {

std::optional<QByteArray> IniValue(const QByteArray& bytes, const char* section, const char* key)
{
    CSimpleIniA ini;
    ini.SetUnicode(true);
    if (ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        return std::nullopt;
    // The empty default makes a missing section or key read as an empty value, not as a failure.
    return QByteArray(ini.GetValue(section, key, ""));
}

// The value replaced wherever the reader could find it, reading lines the way
// SimpleIni does.
QByteArray WithIniValue(const QByteArray& text, const char* section, const char* key,
                        const QByteArray& value)
{
    struct Range
    {
        qsizetype begin;
        qsizetype end;
    };
    QList<Range> values;
    // The offset just after the header line of the first matching section, not the end of its
    // entries; a missing key is inserted there. It stays -1 while no such section is met.
    qsizetype sectionEnd = -1;
    bool inSection = false;

    qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;

        qsizetype p = start;
        while (p < end && IsBlank(text[p]))
            ++p;
        const QByteArrayView line(text.constData() + p, end - p);
        if (line.isEmpty() || line.front() == ';' || line.front() == '#') {
            // blank line or comment
        } else if (line.front() == '[') {
            // SimpleIni files what follows an unclosed header under no
            // section that can be named.
            const qsizetype close = line.indexOf(']');
            // A header of another section, or one without "]", ends the wanted section.
            inSection = close > 0 && SameName(Trimmed(line.sliced(1, close - 1)), section);
            if (inSection && sectionEnd < 0)
                sectionEnd = next;
        } else if (const qsizetype equals = line.indexOf('='); equals > 0) {
            // Every match is collected, duplicates of the key and repeated sections included, so
            // that whichever one the reader picks holds the new value.
            if (inSection && SameName(Trimmed(line.first(equals)), key)) {
                qsizetype v = p + equals + 1;
                while (v < end && IsBlank(text[v]))
                    ++v;
                // The range leaves out the blanks after "=" but takes in those at the line's end,
                // which go with the old value.
                values.append({v, end});
            }
        }
        start = next;
    }

    const QByteArray eol = LineEnd(text);
    QByteArray result = text;
    if (!values.isEmpty()) {
        // From the last range to the first: a value of another length moves the bytes after it,
        // and the earlier offsets must still hold.
        for (auto it = values.crbegin(); it != values.crend(); ++it)
            result.replace(it->begin, it->end - it->begin, value);
        return result;
    }
    const bool openLastLine = !result.isEmpty() && !result.endsWith('\n') && !result.endsWith('\r');
    const QByteArray entry = QByteArray(key) + '=' + value + eol;
    if (sectionEnd >= 0) {
        // The header is the last line and has no break: a line end must follow "[Accesso]" before
        // the entry goes in, or the key would run on in the header's line.
        if (sectionEnd == result.size() && openLastLine) {
            result += eol;
            sectionEnd = result.size();
        }
        return result.insert(sectionEnd, entry);
    }
    if (openLastLine)
        result += eol;
    return result + '[' + section + ']' + eol + entry;
}

Result<QByteArray> ReadBytes(const QString& path)
{
    return FileAccess::ReadIfThere(path, MaxStoreSize);
}

QString Path()
{
    return ProgramFolder::path() + QStringLiteral("unins000.dll");
}

Result<QString> ReadValue(const QString& path)
{
    const Result<QByteArray> bytes = ReadBytes(path);
    if (!bytes)
        return Failure{bytes.reason()};
    const std::optional<QByteArray> value = ValueIn(*bytes);
    if (!value)
        return Failure{Log::Failure(QStringLiteral("Cannot read the password from"), path,
                                    QStringLiteral("not an INI file"))};
    return QString::fromLatin1(*value);
}

Result<QString> ReadPassword(const QString& path)
{
    const Result<QString> value = ReadValue(path);
    if (!value)
        return Failure{value.reason()};
    // An empty value decodes to an empty password and is not a failure.
    const std::optional<QString> password = Crypt::Decode(*value);
    if (!password)
        return Failure{Log::Failure(QStringLiteral("Cannot read the password from"), path,
                                    QStringLiteral("the value is not hexadecimal"))};
    return Text::Trim(*password);
}

Checked Check(const QString& path, QStringView typed)
{
    const Result<QString> stored = ReadPassword(path);
    if (!stored)
        return {};
    return {true, *stored, Matches(typed, *stored)};
}

QString Typed(QStringView text)
{
    return Text::Trim(Text::UpperAscii(text));
}

bool Matches(QStringView typed, QStringView stored)
{
    // Only the typed side is normalised; stored must already be in that form, as WritePassword
    // leaves it.
    return Typed(typed) == stored;
}

bool Storable(QStringView password)
{
    // Crypt::Encode masks each character to 8 bits: "€" (U+20AC) would come back as U+00AC.
    for (QChar c : password)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

Result<> WriteValue(const QString& path, const QString& value)
{
    const Result<QByteArray> original = ReadBytes(path);
    if (!original)
        return Failure{original.reason()};
    // toLatin1 cannot hold characters above U+00FF, which the comparison with value below detects.
    // An empty value is refused as well, since it reads the same as a missing key.
    const QByteArray bytes = value.toLatin1();
    const QByteArray updated = WithIniValue(*original, Section, Key, bytes);
    // Never write a file from which the new value would not be read back.
    if (bytes.isEmpty() || QString::fromLatin1(bytes) != value || ValueIn(updated) != bytes)
        return Fail(path, QStringLiteral("the new value would not read back"));

    return WriteBytes(path, updated);
}

Result<> WriteBytes(const QString& path, const QByteArray& bytes)
{
    return SafeWrite::Replace(path, bytes, SafeWrite::NewFile::Private);
}

Result<> WritePassword(const QString& path, QStringView typed)
{
    // Normalised before the checks, so a text of blanks only counts as empty and is refused.
    const QString password = Typed(typed);
    if (password.isEmpty() || !Storable(password))
        return Fail(path, QStringLiteral("the password is empty or not storable"));
    return WriteValue(path, Text::Trim(Crypt::Encode(password)));
}

} // namespace PasswordStore
