/*
 * Ties a password field to its highlight, its OK button and the confirming function. Focus and key
 * events arrive through the event filter, text changes through a signal, and both lead to the same
 * test of the text.
 */
#include "widgets/PasswordEntry.h"

#include "core/text/Text.h"
#include "widgets/PasswordField.h"

#include <QLineEdit>
#include <QPushButton>

PasswordEntry::PasswordEntry(QLineEdit* field, QWidget* highlight, QPushButton* ok,
                             std::function<void()> confirm)
    : m_field(field), m_highlight(highlight), m_ok(ok), m_confirm(std::move(confirm))
{
    m_highlight->hide();
    m_field->installEventFilter(this);
    // The signal also covers changes made without a key, such as a paste with the mouse.
    connect(m_field, &QLineEdit::textChanged, this, &PasswordEntry::UpdateOK);
}

bool PasswordEntry::Typed() const
{
    return !Text::Trim(m_field->text()).isEmpty();
}

void PasswordEntry::UpdateOK()
{
    m_ok->setEnabled(Typed());
}

bool PasswordEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    switch (PasswordField::Classify(event)) {
    case PasswordField::Event::Enter:
        m_highlight->show();
        break;
    case PasswordField::Event::Exit:
        m_highlight->hide();
        break;
    case PasswordField::Event::KeyUp:
        UpdateOK();
        break;
    case PasswordField::Event::KeyDown:
        if (Typed())
            m_confirm();
        // Enter stops here even when the field is blank, so it cannot go on to press a default
        // button.
        return true;
    case PasswordField::Event::Other:
        break;
    }
    return false;
}
