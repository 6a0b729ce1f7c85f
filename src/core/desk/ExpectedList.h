#pragma once

#include "core/desk/ExpectedVisitors.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

// Today's expected visitors beside today's register: who is still awaited
// (no line of the register bears the name, letter case and blanks aside), the
// import of a table into the day's list, and the names the entry window
// offers. Every change of the list is on the disk before it is shown.
class ExpectedList : public QObject
{
    Q_OBJECT

public:
    using Visitor = ExpectedVisitors::Visitor;
    // The names the entry window offers at the most.
    static constexpr int MostSuggestions = 10;

    explicit ExpectedList(QObject* parent = nullptr);

    // Reads the list of the day. A file that is not read whole is kept aside
    // (its new name in the value) and the list starts empty; a failure when
    // it cannot be moved either, and then the list is never written.
    Result<QString> Load(const QDate& day);
    QDate day() const { return m_day; }
    QString path() const;

    const QList<Visitor>& visitors() const { return m_visitors; }
    bool Arrived(const Visitor& visitor) const;
    // The positions of the visitors still awaited, in list order.
    QList<qsizetype> Waiting() const;
    qsizetype WaitingCount() const;

    // Adds the visitors of a table to the list and writes it.
    Result<ExpectedVisitors::Imported> Import(const QString& tablePath);
    Result<> Remove(qsizetype index);

    // The expected visitors whose name holds the typed text, letter case
    // aside, in list order; those still awaited first.
    QList<Visitor> Suggestions(QStringView typed, int most = MostSuggestions) const;

    // The lines of today's register, whole and then change by change. The
    // list given is read again whenever the expected visitors change, so it
    // must live as long as this; nothing is counted while no one is expected.
    void SetRegister(const QStringList* lines);
    void LineAdded(const QString& line);
    void LineChanged(const QString& old, const QString& line);
    void LineRemoved(const QString& old);
    // Any of the three: before empty for a line added, after for one removed.
    void Follow(const QString& before, const QString& after);

signals:
    // The list or who of it has arrived changed.
    void changed();

private:
    Result<> Store(const QList<Visitor>& visitors);
    // The expected names anew, and who of them has arrived.
    void Expect(QList<Visitor> visitors);
    // Counts a line's name in or out; true when it is an expected name.
    bool Count(const QString& line, int by);

    QDate m_day;
    QList<Visitor> m_visitors;
    QSet<QString> m_expected;
    // How many lines of the register bear each expected name, by its key.
    QHash<QString, int> m_arrived;
    const QStringList* m_lines = nullptr;
    // The day's file could not be read nor kept aside: nothing replaces it.
    bool m_blocked = false;
};
