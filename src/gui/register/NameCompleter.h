#pragma once

#include "core/desk/ExpectedVisitors.h"

#include <QObject>

class ExpectedList;
class QCompleter;
class QLineEdit;
class QStringListModel;

// The expected visitors offered while a name is typed: those whose name
// holds the text typed, at most ten; choosing one fills the note as well.
class NameCompleter : public QObject
{
    Q_OBJECT

public:
    NameCompleter(QLineEdit* name, QLineEdit* note, const ExpectedList* list);

    QCompleter* completer() const { return m_completer; }

private:
    void Offer(const QString& typed);
    void Chosen(const QString& name);

    QLineEdit* m_name;
    QLineEdit* m_note;
    const ExpectedList* m_list;
    QCompleter* m_completer;
    QStringListModel* m_names;
    QList<ExpectedVisitors::Visitor> m_offered;
};
