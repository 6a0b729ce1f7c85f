/*
 * Common ground of the windows that edit one visit. A derived window passes its fields and buttons
 * to SetUpFields, which must come before SetMaxLengths, the checks and AcceptVisit, as they use
 * the stored fields. Enter then walks along m_chain to the apply button. AcceptVisit copies the
 * texts into m_visit and closes the window as accepted. Only the exit time field may be null.
 */
#include "gui/register/TVisitDialog.h"

#include "core/io/Clock.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"
#include "gui/register/FieldHighlight.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TVisitDialog::TVisitDialog(QWidget* owner) : TDialog(owner)
{
    setFixedLook(QSize(572, 381));
    setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));
}

void TVisitDialog::SetUpFields(const Fields& fields, QPushButton* apply, QPushButton* cancel,
                               const QList<QLabel*>& labels)
{
    const QFont fieldFont = Look::font(QStringLiteral("Verdana"), 12, true);
    m_fields = fields;
    // The order here is the order in which Enter moves.
    m_chain = {fields.date, fields.entryTime, fields.visitor, fields.pass};
    if (fields.exitTime)
        m_chain.append(fields.exitTime);
    m_chain.append(fields.note);
    m_afterLast = apply;
    QLineEdit* date = fields.date;
    for (QLineEdit* field : std::as_const(m_chain)) {
        field->setFont(fieldFont);
        // The filter sees Enter before the field does.
        field->installEventFilter(this);
        FieldHighlight::Apply(field, FieldHighlight::AliceBlue);
        if (field != date)
            FieldHighlight::Attach(field);
    }
    for (QLabel* label : labels) {
        label->setFont(Look::font(QStringLiteral("Verdana"), 12));
        label->setWordWrap(false);
        label->adjustSize();
    }
    // Enter never confirms by itself: it presses a button only when the
    // button holds the focus.
    for (QPushButton* button : {apply, cancel}) {
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TVisitDialog::SetMaxLengths()
{
    m_fields.date->setMaxLength(10);
    m_fields.entryTime->setMaxLength(VisitLine::EntryTimeLength);
    m_fields.visitor->setMaxLength(VisitLine::VisitorLength);
    m_fields.pass->setMaxLength(VisitLine::PassLength);
    if (m_fields.exitTime)
        m_fields.exitTime->setMaxLength(VisitLine::ExitTimeLength);
    m_fields.note->setMaxLength(VisitLine::NoteLength);
}

bool TVisitDialog::CheckEntryTimeAndVisitor()
{
    // The && stops at the first empty field, so only one warning appears and the focus stays on
    // that field.
    return CheckFilled(m_fields.entryTime,
                       QStringLiteral(
                           "Attenzione: non è stata indicata l'ora di ingresso del visitatore.")) &&
           CheckFilled(m_fields.visitor,
                       QStringLiteral("Attenzione: non è stato indicato il nome del visitatore."));
}

void TVisitDialog::AcceptVisit()
{
    // The values go by position. Without an exit field an empty string holds its place, or the
    // note would slide into it.
    m_visit = {m_fields.entryTime->text(), m_fields.visitor->text(), m_fields.pass->text(),
               m_fields.exitTime ? m_fields.exitTime->text() : QString(), m_fields.note->text()};
    accept();
}

QString TVisitDialog::CurrentTime()
{
    return FormatSettings::TimeToStr(Clock::time());
}

bool TVisitDialog::CheckFilled(QLineEdit* field, const QString& warning)
{
    // Blanks alone count as empty, but the trimmed text is used only for this test: AcceptVisit
    // takes the text as typed.
    if (!Text::Trim(field->text()).isEmpty())
        return true;
    MsgBox::Warning(warning);
    field->setFocus();
    return false;
}

// The window is left by its two buttons only; a close request from the window
// manager is "Annulla".
void TVisitDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the window on Escape, and the typed texts would be lost.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TDialog::keyPressEvent(event);
}

bool TVisitDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return TDialog::eventFilter(watched, event);

    const qsizetype at = m_chain.indexOf(qobject_cast<QLineEdit*>(watched));
    // Enter on a widget outside the chain keeps its usual effect.
    if (at < 0)
        return TDialog::eventFilter(watched, event);
    // Without an exit field the chain has 5 entries: from the pass at 3 Enter goes to the note at
    // 4, and from there, as 5 is past the end, to the apply button.
    QWidget* next = at + 1 < m_chain.size() ? m_chain[at + 1] : m_afterLast;
    // With the Tab reason a line edit selects its whole text, so typing replaces it.
    next->setFocus(Qt::TabFocusReason);
    return true;
}
