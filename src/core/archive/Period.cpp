/*
 * Checks a span of days before it is read and words it for titles and file names.
 */
#include "core/archive/Period.h"

#include "core/text/FormatSettings.h"

Period::Fault Period::Check() const
{
    // Both days are known to exist before they are compared with each other.
    if (!first.isValid())
        return {Fault::Day::First, NoSuchDay};
    if (!last.isValid())
        return {Fault::Day::Last, NoSuchDay};
    if (first > last)
        return {Fault::Day::First,
                QStringLiteral("Attenzione: la data iniziale è successiva alla data finale.")};
    // Ten full years already count as too long: from 01/03/2014 the last day accepted is
    // 29/02/2024.
    if (last >= first.addYears(10))
        return {Fault::Day::Last,
                QStringLiteral("Attenzione: indicare un periodo non superiore a dieci anni.")};
    return {};
}

QString Period::Title() const
{
    return QStringLiteral("dal %1 al %2")
        .arg(FormatSettings::DateToStr(first), FormatSettings::DateToStr(last));
}

QString Period::FileName(const QString& stem, const QString& extension) const
{
    return QStringLiteral("%1_dal_%2_al_%3.%4")
        .arg(stem, FormatSettings::DateInFileName(first), FormatSettings::DateInFileName(last),
             extension);
}
