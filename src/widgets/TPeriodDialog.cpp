/*
 * Sets up the shared parts of a period dialog and routes its events. SetupPeriod must run first,
 * since the status label that setStatus and the hints write to is null until then. Enter passes
 * through eventFilter, which clicks a command or asks the derived window through EnterIn; closing
 * goes through done, which calls the derived StopRead.
 */
#include "widgets/TPeriodDialog.h"

#include "widgets/Look.h"
#include "widgets/MouseMove.h"
#include "widgets/PeriodFields.h"
#include "widgets/TDateEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

void TPeriodDialog::SetupPeriod(TDateEdit* first, TDateEdit* last, const QFont& font,
                                const QList<QPushButton*>& commands, QLabel* status)
{
    PeriodFields::Setup(first, last, font, this);
    for (QPushButton* command : commands) {
        command->setFont(Look::font(QStringLiteral("Verdana"), 12));
        command->setDefault(false);
        // The filter sees only the objects it is installed on; without this a focused command's
        // Enter would not reach eventFilter.
        command->installEventFilter(this);
    }
    m_status = status;
    m_status->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    Look::setTextColor(m_status, Look::argb(0xFFFFFFFF));
    m_status->adjustSize();
}

void TPeriodDialog::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->adjustSize();
}

void TPeriodDialog::ShowHints(const QList<std::pair<QWidget*, QString>>& hints,
                              const QList<QWidget*>& surfaces, const QList<QWidget*>& passive)
{
    for (const auto& [widget, hint] : hints)
        MouseMove::Connect(widget, [this, hint = hint] { setStatus(hint); });
    for (QWidget* surface : surfaces)
        MouseMove::Connect(surface, [this] { setStatus(QString()); });
    for (QWidget* widget : passive)
        MouseMove::Stop(widget);
}

void TPeriodDialog::done(int result)
{
    // The read is stopped before the base class closes the dialog, whatever the result.
    StopRead();
    TDialog::done(result);
}

bool TPeriodDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the numeric keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* command = qobject_cast<QPushButton*>(watched)) {
                command->click();
                return true;
            }
            // When EnterIn returns false the key goes on to the base class like any other event.
            if (EnterIn(watched))
                return true;
        }
    }
    return TDialog::eventFilter(watched, event);
}
