/*
 * Turns the bytes of a day file into trimmed lines and back. Reading accepts UTF-8 and UTF-16 with
 * a byte-order mark and takes anything else as ANSI; writing produces ANSI alone. An unreadable
 * file gives no value, which callers can tell from an empty list, and MoveAside can then rename
 * it.
 */
#include "DayFile.h"

#include "platform/AnsiCodec.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString decode(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.sliced(2));
    return AnsiCodec::decode(bytes);
}

} // namespace

namespace DayFile {

QStringList Parse(QByteArrayView bytes)
{
    QString text = decode(bytes);
    // The text ends at the first NUL character; whatever follows it is dropped.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    QStringList lines;
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype size = all.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = all[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(Text::Trim(all.sliced(start, i - start)));
        // CR LF counts as one break, while CR or LF alone is a break too: "a\r\n\r\nb" gives "a",
        // "" and "b".
        if (c == u'\r' && i + 1 < size && all[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break still counts; a file ending in a break gets no extra empty line.
    if (start < size)
        lines.append(Text::Trim(all.sliced(start)));
    return lines;
}

QByteArray Format(const QStringList& lines)
{
    // No lines make an empty file, not one with a lone CR LF.
    if (lines.isEmpty())
        return {};
    QString text = lines.join(QStringLiteral("\r\n"));
    text.append(QStringLiteral("\r\n"));
    return AnsiCodec::encode(text);
}

std::optional<QStringList> Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read that breaks off must not pass for a shorter day.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return Parse(bytes);
}

bool Write(const QString& path, const QStringList& lines)
{
    return SafeWrite::Replace(path, Format(lines));
}

QString MoveAside(const QString& path)
{
    const QString base = path + QStringLiteral(".illeggibile");
    QString target = base;
    // exists() is false for a link whose target is gone, so links are tested as well. Names run
    // ".illeggibile", ".illeggibile.2", ".illeggibile.3".
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('.') + QString::number(n);
    if (!QDir().rename(path, target))
        return {};
    return target;
}

} // namespace DayFile
