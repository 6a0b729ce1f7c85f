#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The one form of the dates and times that files and windows write: two-digit
// day, two-digit month, four-digit year, separated by '/', and the time as
// hh:mm, whatever the regional settings say.
class FormatSettings
{
public:
    static constexpr QChar DateSeparator() { return QLatin1Char('/'); }

    static QString DateToStr(const QDate& date);
    // The reverse of DateToStr; an invalid date for any text that is not a
    // real date in that form.
    static QDate StrToDate(const QString& text);
    // A time of day as hh:mm.
    static QString TimeToStr(const QTime& time);
    // A moment as DD/MM/YYYY hh:mm:ss, and back (invalid for any other text).
    static QString DateTimeToStr(const QDateTime& at);
    static QDateTime StrToDateTime(const QString& text);
    // A date as the program's file names carry it: DD_MM_YYYY.
    static QString DateInFileName(const QDate& date);
    // A date as an operator types it: day, month and year with a separator
    // ("/", "." or "-") between them ("1/11/2026", "1/11/26") or as eight or
    // six digits ("16112026", "161126"); a year of two digits is 20YY. An
    // invalid date for anything else and for a date that does not exist.
    static QDate TypedDate(const QString& text);
};
