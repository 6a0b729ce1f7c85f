#include "widgets/PeriodFields.h"

#include "widgets/TDateEdit.h"

#include <QCalendarWidget>

namespace PeriodFields {

void Setup(TDateEdit* first, TDateEdit* last, const QFont& font, QObject* filter)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    for (TDateEdit* date : {first, last}) {
        date->setFont(font);
        date->setLocale(italian);
        date->calendarWidget()->setLocale(italian);
        date->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
        date->installEventFilter(filter);
    }
}

Fault Check(TDateEdit* first, TDateEdit* last)
{
    for (TDateEdit* field : {first, last})
        if (!field->hasValidDate())
            return {field, TDateEdit::NoSuchDate};
    if (first->date() > last->date())
        return {first,
                QStringLiteral("Attenzione: la data iniziale è successiva alla data finale.")};
    if (last->date() >= first->date().addYears(10))
        return {last,
                QStringLiteral("Attenzione: indicare un periodo non superiore a dieci anni.")};
    return {};
}

} // namespace PeriodFields
