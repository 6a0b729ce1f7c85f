#pragma once

#include <QDate>
#include <QString>

// The one form of a date that files and windows write: two-digit day,
// two-digit month, four-digit year, separated by '/', whatever the regional
// settings say.
class FormatSettings
{
public:
    static constexpr QChar DateSeparator() { return QLatin1Char('/'); }

    static QString DateToStr(const QDate& date);
    // The reverse of DateToStr; an invalid date for any text that is not a
    // real date in that form.
    static QDate StrToDate(const QString& text);
    // A date as an operator types it: day, month and four-digit year with a
    // separator ("/", "." or "-") between them ("1/11/2026") or as eight
    // digits ("16112026"); an invalid date for anything else and for a date
    // that does not exist.
    static QDate TypedDate(const QString& text);
};
