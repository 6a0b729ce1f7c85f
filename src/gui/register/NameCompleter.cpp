/*
 * Offers the expected visitors while a name is typed, and fills name and note from the one picked.
 * Each edit stores the suggestions in m_offered and shows their names; the pick comes back as a
 * bare text, which is looked up there again.
 */
#include "gui/register/NameCompleter.h"

#include "core/desk/ExpectedList.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

NameCompleter::NameCompleter(QLineEdit* name, QLineEdit* note, const ExpectedList* list)
    : QObject(name), m_name(name), m_note(note), m_list(list), m_completer(new QCompleter(this)),
      m_names(new QStringListModel(this))
{
    m_completer->setObjectName(QStringLiteral("cmpVisitatore"));
    m_completer->setModel(m_names);
    // The list is chosen here, by the rule of the expected visitors; the
    // completer only shows it.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(ExpectedList::MostSuggestions);
    // With setWidget, unlike QLineEdit::setCompleter, the field inserts nothing by itself: Chosen
    // writes the texts.
    m_completer->setWidget(name);
    m_completer->popup()->setFont(name->font());
    m_completer->popup()->setAccessibleName(QStringLiteral("Visitatori attesi con questo nome"));
    // textEdited is emitted for the user's edits but not for setText, so Chosen does not open the
    // popup again.
    connect(name, &QLineEdit::textEdited, this, &NameCompleter::Offer);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &NameCompleter::Chosen);
}

void NameCompleter::Offer(const QString& typed)
{
    m_offered = m_list->Suggestions(typed);
    QStringList names;
    for (const ExpectedVisitors::Visitor& visitor : std::as_const(m_offered))
        names.append(visitor.name);
    m_names->setStringList(names);
    if (names.isEmpty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void NameCompleter::Chosen(const QString& name)
{
    for (const ExpectedVisitors::Visitor& visitor : std::as_const(m_offered)) {
        if (visitor.name != name)
            continue;
        m_name->setText(visitor.name);
        m_note->setText(visitor.note);
        // Of two visitors with the same name, the first one offered gives the note.
        return;
    }
}
