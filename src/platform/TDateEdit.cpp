#include "TDateEdit.h"

#include "platform/FormatSettings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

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
        if (!signalsBlocked())
            m_typed.clear();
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
            if (m_typed.isEmpty())
                setDate(date());
            else
                showTyped();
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
    // Shown as typed, without the field reading it as a date part by part.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}
