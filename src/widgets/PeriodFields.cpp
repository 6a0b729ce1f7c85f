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
        date->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
        date->installEventFilter(filter);
    }
}

Period Read(const TDateEdit* first, const TDateEdit* last)
{
    const auto day = [](const TDateEdit* field) {
        return field->hasValidDate() ? field->date() : QDate();
    };
    return {day(first), day(last)};
}

bool Hold(const TDateEdit* first, const TDateEdit* last, const Period& period)
{
    const Period held = Read(first, last);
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
    return {};
}

} // namespace PeriodFields

void PeriodDialog::SetupPeriod(TDateEdit* first, TDateEdit* last, const QFont& font,
                               const QList<QPushButton*>& commands, QLabel* status)
{
    PeriodFields::Setup(first, last, font, this);
    for (QPushButton* command : commands) {
        command->setFont(Look::font(QStringLiteral("Verdana"), 12));
        command->setDefault(false);
        command->installEventFilter(this);
    }
    m_status = status;
    m_status->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    Look::setTextColor(m_status, Look::argb(0xFFFFFFFF));
    m_status->adjustSize();
}

void PeriodDialog::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->adjustSize();
}

void PeriodDialog::ShowHints(const QList<std::pair<QWidget*, QString>>& hints,
                             const QList<QWidget*>& surfaces, const QList<QWidget*>& passive)
{
    for (const auto& [widget, hint] : hints)
        MouseMove::Connect(widget, [this, hint = hint] { setStatus(hint); });
    for (QWidget* surface : surfaces)
        MouseMove::Connect(surface, [this] { setStatus(QString()); });
    for (QWidget* widget : passive)
        MouseMove::Stop(widget);
}

void PeriodDialog::done(int result)
{
    StopRead();
    TDialog::done(result);
}

bool PeriodDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* command = qobject_cast<QPushButton*>(watched)) {
                command->click();
                return true;
            }
            if (EnterIn(watched))
                return true;
        }
    }
    return TDialog::eventFilter(watched, event);
}
