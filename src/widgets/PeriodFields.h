#pragma once

#include <QFont>
#include <QString>

class QObject;
class QWidget;
class TDateEdit;

// The two date fields of a period, first and last day, as the windows that
// read the registers of a period show and check them.
namespace PeriodFields {

// Italian calendars that start on Monday, the font given; their keys go
// through filter first.
void Setup(TDateEdit* first, TDateEdit* last, const QFont& font, QObject* filter);

// Why the period cannot be used, and the field to correct: a date that does
// not exist, a first day after the last, ten years or more. No field when it
// can be used.
struct Fault
{
    QWidget* field = nullptr;
    QString warning;
};
Fault Check(TDateEdit* first, TDateEdit* last);

} // namespace PeriodFields
