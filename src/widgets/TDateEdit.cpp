#include "widgets/TDateEdit.h"

#include "core/archive/Period.h"
#include "core/text/FormatSettings.h"
#include "widgets/MsgBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {

bool isDateCharacter(const QString& text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('/') ||
           c == QLatin1Char('.') || c == QLatin1Char('-');
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    // A date chosen in the calendar or stepped with the arrows ends any typing.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (signalsBlocked())
            return;
        m_typed.clear();
        emit edited();
    });
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && isDateCharacter(event->text())) {
        // The first character typed starts a new date over the shown one.
        if (m_typed.isEmpty() || lineEdit()->hasSelectedText())
            m_typed.clear();
        m_typed += event->text();
        showTyped();
        return;
    }
    if (!m_typed.isEmpty()) {
        switch (event->key()) {
        case Qt::Key_Backspace:
            m_typed.chop(1);
            if (m_typed.isEmpty()) {
                setDate(date());
                emit edited();
            } else {
                showTyped();
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            takeTyped();
            break;
        default:
            break;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void TDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Back in the field, the text typed is there to be corrected.
    if (!m_typed.isEmpty()) {
        showTyped();
        lineEdit()->selectAll();
    }
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
    takeTyped();
    if (m_typed.isEmpty()) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    // The text that is no date stays in sight to be corrected; Qt's own
    // handling would put the last date back without a word.
    QWidget::focusOutEvent(event);
    showTyped();
    // Only when the operator moved on: not for a message box or a menu.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
        // Once the focus has arrived where it was going.
        QTimer::singleShot(0, this, &TDateEdit::Refuse);
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void TDateEdit::Refuse()
{
    // A command pressed meanwhile may have told it and brought the focus back.
    if (hasValidDate() || hasFocus() || !isVisible())
        return;
    MsgBox::Warning(Period::NoSuchDay);
    setFocus(Qt::OtherFocusReason);
}

void TDateEdit::takeTyped()
{
    if (m_typed.isEmpty())
        return;
    const QDate typed = FormatSettings::TypedDate(m_typed);
    if (!typed.isValid())
        return;
    m_typed.clear();
    setDate(typed);
    // The same date typed again shows in its usual form too.
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateEdit::showTyped()
{
    {
        // Shown as typed, without the field reading it as a date part by part.
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(m_typed);
        lineEdit()->setCursorPosition(int(m_typed.size()));
    }
    emit edited();
}
