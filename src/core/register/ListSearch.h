#pragma once

#include <QString>
#include <QStringList>

// The search above a list of visit lines. Each list window owns one, so that
// each compares with the text of its own previous search.
class ListSearch
{
public:
    // One press of "Trova" over a list that is not empty: a new text looks
    // from the top, the same text again goes on after the selected line,
    // round to the first. Returns the line found, or -1.
    int Find(const QStringList& lines, int selected, const QString& text);

    QString remembered() const { return m_remembered; }

private:
    QString m_remembered;
};
