#pragma once

#include "core/archive/Period.h"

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

// The period the fields hold; a day typed that does not exist is no date.
Period Read(const TDateEdit* first, const TDateEdit* last);
// Whether the fields hold period, to the day.
bool Hold(const TDateEdit* first, const TDateEdit* last, const Period& period);

// Why the period cannot be used (Period::Check), and the field to correct.
// No field when it can be used.
struct Fault
{
    QWidget* field = nullptr;
    QString warning;
};
Fault Check(TDateEdit* first, TDateEdit* last);

} // namespace PeriodFields
