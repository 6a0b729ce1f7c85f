#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// The process-wide date and number format record. Windows apply it when they
// are created; the separator is fixed to '/' so that dates read and write the
// same way whatever the regional settings say.
class FormatSettings
{
public:
    static void Apply();

    static QString ShortDateFormat() { return record().shortDateFormat; }
    static QChar DecimalSeparator() { return record().decimalSeparator; }
    static QChar DateSeparator() { return record().dateSeparator; }

    // A date in short form: two-digit day, two-digit month, four-digit year.
    static QString DateToStr(const QDate& date);
    // The reverse of DateToStr; an invalid date for any text that is not a
    // real date in that form.
    static QDate StrToDate(const QString& text);
    // A date as an operator types it: day, month and four-digit year with a
    // separator ("/", "." or "-") between them ("1/11/2026") or as eight
    // digits ("16112026"); an invalid date for anything else and for a date
    // that does not exist.
    static QDate TypedDate(const QString& text);

private:
    struct Record
    {
        QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
        QChar decimalSeparator = QLatin1Char(',');
        QChar dateSeparator = QLatin1Char('/');
    };
    static Record& record();
};
