/*
 * Writes dates and times in one fixed form and reads them back, with no regard to the locale.
 * DateToStr is the base: the date-time and file-name forms are built on it, and StrToDate accepts
 * only that form. TypedDate is the lenient reader, for what is typed by hand.
 */
#include "core/text/FormatSettings.h"

#include <QRegularExpression>

QString FormatSettings::DateToStr(const QDate& date)
{
    const auto digits = [](int value, int width) {
        return QString::number(value).rightJustified(width, QLatin1Char('0'));
    };
    return digits(date.day(), 2) + DateSeparator() + digits(date.month(), 2) + DateSeparator() +
           digits(date.year(), 4);
}

QDate FormatSettings::StrToDate(const QString& text)
{
    const QStringList parts = text.split(DateSeparator());
    if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 4)
        return {};
    // Needed before toInt, which takes a sign: "+5" has two characters and would pass as day 5.
    for (const QString& part : parts)
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
    const int year = parts[2].toInt();
    if (year < 1)
        return {};
    return QDate(year, parts[1].toInt(), parts[0].toInt());
}

QString FormatSettings::TimeToStr(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QString FormatSettings::DateTimeToStr(const QDateTime& at)
{
    return DateToStr(at.date()) + QLatin1Char(' ') + at.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime FormatSettings::StrToDateTime(const QString& text)
{
    // left and mid accept short text; text[10] is read only once the length is known to be 19, as
    // in "16/11/2026 09:05:00".
    const QDate date = StrToDate(text.left(10));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid() || text.size() != 19 || text[10] != QLatin1Char(' '))
        return {};
    return QDateTime(date, time);
}

QString FormatSettings::DateInFileName(const QDate& date)
{
    return DateToStr(date).replace(DateSeparator(), QLatin1Char('_'));
}

QDate FormatSettings::TypedDate(const QString& text)
{
    static const QRegularExpression separated(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})\\s*$"));
    // The last group takes four digits or two, so seven digits match neither pattern.
    static const QRegularExpression digits(
        QStringLiteral("^\\s*(\\d{2})(\\d{2})(\\d{4}|\\d{2})\\s*$"));
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch())
        match = digits.match(text);
    if (!match.hasMatch())
        return {};
    // A year of two digits is of this century, as the desk's dates are.
    int year = match.captured(3).toInt();
    if (match.capturedLength(3) == 2)
        year += 2000;
    // QDate turns an impossible day, such as 31/02, into an invalid date.
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}
