/*
 * Prepares two date fields and reads them as one period. Hold() and Check() both work on what
 * Read() returns, so an invalid entry means the same to each.
 */
#include "widgets/PeriodFields.h"

#include "widgets/Look.h"
#include "widgets/MouseMove.h"
#include "widgets/TDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace PeriodFields {

void Setup(TDateEdit* first, TDateEdit* last, const QFont& font, QObject* filter)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    for (TDateEdit* date : {first, last}) {
        date->setFont(font);
        date->setLocale(italian);
        date->calendarWidget()->setLocale(italian);
        // Set after the locale, because a locale change resets the calendar's first day to the
        // locale's own.
        date->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
        date->installEventFilter(filter);
    }
}

Period Read(const TDateEdit* first, const TDateEdit* last)
{
    // A null date marks an entry that is not valid.
    const auto day = [](const TDateEdit* field) {
        return field->hasValidDate() ? field->date() : QDate();
    };
    return {day(first), day(last)};
}

bool Hold(const TDateEdit* first, const TDateEdit* last, const Period& period)
{
    const Period held = Read(first, last);
    // Two null dates compare equal, so without the validity tests blank fields would seem to hold
    // an empty period.
    return held.first.isValid() && held.last.isValid() && held.first == period.first &&
           held.last == period.last;
}

Fault Check(TDateEdit* first, TDateEdit* last)
{
    const Period::Fault fault = Read(first, last).Check();
    switch (fault.day) {
    case Period::Fault::Day::None:
        return {};
    case Period::Fault::Day::First:
        return {first, fault.warning};
    case Period::Fault::Day::Last:
        return {last, fault.warning};
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace PeriodFields
